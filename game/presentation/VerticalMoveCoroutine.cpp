/*
 * Moves an object between two heights in an endless coroutine, one frame's step at a time. Awake
 * takes the lower height from the object's position, and enabling goes through Restart, which
 * stops a running loop first so that two never write the height in turn.
 */
#include "game/presentation/VerticalMoveCoroutine.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

void VerticalMoveCoroutine::Awake() { originalY = transform()->position().y; }

void VerticalMoveCoroutine::OnEnable() { Restart(); }

void VerticalMoveCoroutine::Restart() {
    if (bob_.IsRunning()) StopCoroutine(bob_);
    bob_ = StartCoroutine(Bob());
}

void VerticalMoveCoroutine::SetHeight(float y) {
    engine::Vector3 p = transform()->position();
    p.y = y;
    transform()->SetPosition(p);
}

engine::Routine VerticalMoveCoroutine::Bob() {
    const float low = originalY;
    const float high = originalY + moveAmount;
    for (;;) {
        for (int leg = 0; leg < 2; ++leg) {
            const float from = leg == 0 ? low : high;
            const float to = leg == 0 ? high : low;
            // Read once a leg, so a changed moveTime counts from the next leg on, while a changed
            // moveAmount waits for the next Restart.
            const float duration = moveTime;
            float elapsed = 0.0f;
            bool waited = false;
            while (elapsed < duration) {
                SetHeight(from + (to - from) * std::clamp(elapsed / duration, 0.0f, 1.0f));
                elapsed += engine::Time::deltaTime();
                co_await engine::NextFrame{};
                waited = true;
            }
            SetHeight(to);
            // A zero move time would otherwise spin here forever within one frame.
            if (!waited) co_await engine::NextFrame{};
        }
    }
}

}  // namespace game
