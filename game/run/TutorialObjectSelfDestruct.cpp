/*
 * One coroutine, begun in Start, waits, shrinks and destroys its object on unscaled time.
 */
#include "game/run/TutorialObjectSelfDestruct.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace game {

void TutorialObjectSelfDestruct::Start() { StartCoroutine(ShrinkAndDestroy()); }

engine::Routine TutorialObjectSelfDestruct::ShrinkAndDestroy() {
    co_await engine::WaitForSecondsRealtime{lifetime};
    const engine::Vector3 startScale = transform()->localScale();
    float elapsed = 0.0f;
    while (elapsed < scaleDownDuration) {
        elapsed += engine::Time::unscaledDeltaTime();
        // The last frame can overshoot the duration; the clamp then gives scale zero instead of a
        // negative, mirrored one.
        transform()->SetLocalScale(startScale * (1.0f - engine::Mathf::Clamp01(elapsed / scaleDownDuration)));
        co_await engine::NextFrame{};
    }
    engine::Destroy(gameObject());
}

}  // namespace game
