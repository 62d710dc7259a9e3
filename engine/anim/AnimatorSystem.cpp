#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void AnimatorSystem::OnAfterUpdate() {
    const auto& all = Animator::All();
    // By index: a pose that activates objects may create animators while we walk the list.
    for (std::size_t i = 0; i < all.size(); ++i) {
        Animator* animator = all[i];
        if (!animator->IsAlive() || !animator->isActiveAndEnabled()) continue;
        const float dt = animator->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                                  : Time::deltaTime();
        Guarded([&] { animator->Advance(dt); });
    }
}

} // namespace engine
