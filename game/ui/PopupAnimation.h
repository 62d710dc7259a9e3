#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/presentation/UISoundType.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace game {

// The one animation every popup of the game shares: an interface sound, a dimming background
// faded on its group alpha and the popup scaled between 0 and 1. Every block advances once per
// frame on unscaled time (so it runs while the game is paused), interpolates linearly with the
// fraction clamped to 0..1 and snaps to its end value. The first step runs in the frame the block
// starts. Start a block with owner->StartCoroutine(PopupAnimation::...(...)); the routines stop
// quietly when their popup or background is destroyed.
class PopupAnimation {
public:
    static constexpr float kDefaultDuration = 0.2f;

    // How the background fade and the popup scale of an opening go together: the sequential form
    // scales only once the background has faded in, the parallel form does both at once.
    enum class Form { Sequential, Parallel };

    // Alpha from start to end over duration; then exactly end and onComplete (when given).
    static engine::Routine AlphaFade(engine::Ref<engine::CanvasGroup> group, float start, float end, float duration,
                                     std::function<void()> onComplete = {});
    // An alpha fade that deactivates the group's object when it ends (before onComplete).
    static engine::Routine FadeAndHide(engine::Ref<engine::CanvasGroup> group, float start, float end, float duration,
                                       std::function<void()> onComplete = {});
    // Activates the popup at scale 0 and grows it to exactly 1.
    static engine::Routine ScaleIn(engine::Ref<engine::GameObject> popup, float duration);
    // Shrinks the popup from 1 to 0 and deactivates it.
    static engine::Routine ScaleOut(engine::Ref<engine::GameObject> popup, float duration);

    // The popup open animation: the PopupOpen sound, then afterSound (when given), then, when the
    // background's object is inactive, its activation and a fade from 0 to 1 (waited for in the
    // sequential form, run beside on owner in the parallel form), then the scale-in. An already
    // shown background is not faded: the scale-in starts at once.
    static engine::Routine Open(engine::Component* owner, engine::Ref<engine::GameObject> popup,
                                engine::Ref<engine::CanvasGroup> background, float duration, Form form,
                                std::function<void()> afterSound = {});

    // The popup close animation: the PopupClose sound and the scale-out; then either the next
    // popup's open animation (the background is still shown, so only its sound and scale-in play)
    // or, when hideBackground answers true (or is not given), a fade-and-hide of the background
    // from 1 to 0 followed by afterHidden (when given).
    static engine::Routine Close(engine::Component* owner, engine::Ref<engine::GameObject> popup,
                                 engine::Ref<engine::CanvasGroup> background, float duration,
                                 engine::Ref<engine::GameObject> next = {}, Form nextForm = Form::Sequential,
                                 std::function<bool()> hideBackground = {}, std::function<void()> afterHidden = {});

    // The interface sound, when there is an interface audio manager.
    static void PlaySound(UISoundType type);
};

}  // namespace game
