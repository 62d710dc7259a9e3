/*
 * Builds the popup animations from small coroutines that Open and Close chain with co_await, so
 * each stage starts when the one before it has ended. Refs and callbacks are taken by value, which
 * keeps them in the coroutine frame across waits. A Ref can still become empty during a wait, so
 * the loops test it again on every pass.
 */
#include "game/ui/PopupAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "game/presentation/UIAudioManager.h"

namespace game {

void PopupAnimation::PlaySound(UISoundType type) {
    if (UIAudioManager::Instance) UIAudioManager::Instance->Play(type);
}

engine::Routine PopupAnimation::AlphaFade(engine::Ref<engine::CanvasGroup> group, float start, float end,
                                          float duration, std::function<void()> onComplete) {
    float elapsed = 0.0f;
    // A duration of 0 skips the loop, which also avoids dividing by it, and goes straight to the
    // end value. With 0.2 s and frames of 0.08 s, a fade from 0 to 1 shows 0.4, then 0.8, then 1,
    // the last fraction of 1.2 being clamped.
    while (elapsed < duration) {
        if (!group) co_return;
        elapsed += engine::Time::unscaledDeltaTime();
        group->alpha = start + (end - start) * engine::Mathf::Clamp01(elapsed / duration);
        co_await engine::NextFrame{};
    }
    if (!group) co_return;
    group->alpha = end;
    if (onComplete) onComplete();
}

engine::Routine PopupAnimation::FadeAndHide(engine::Ref<engine::CanvasGroup> group, float start, float end,
                                            float duration, std::function<void()> onComplete) {
    // onComplete is held back from the inner fade so that it runs after the deactivation. The
    // inner fade also returns normally when the group is destroyed, hence the test that follows.
    co_await AlphaFade(group, start, end, duration);
    if (!group) co_return;
    group->gameObject()->SetActive(false);
    if (onComplete) onComplete();
}

engine::Routine PopupAnimation::ScaleIn(engine::Ref<engine::GameObject> popup, float duration) {
    if (!popup) co_return;
    popup->SetActive(true);
    popup->transform()->SetLocalScale(engine::Vector3(0.0f));
    float elapsed = 0.0f;
    while (elapsed < duration) {
        if (!popup) co_return;
        elapsed += engine::Time::unscaledDeltaTime();
        popup->transform()->SetLocalScale(engine::Vector3(engine::Mathf::Clamp01(elapsed / duration)));
        co_await engine::NextFrame{};
    }
    if (popup) popup->transform()->SetLocalScale(engine::Vector3(1.0f));
}

engine::Routine PopupAnimation::ScaleOut(engine::Ref<engine::GameObject> popup, float duration) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        if (!popup) co_return;
        elapsed += engine::Time::unscaledDeltaTime();
        popup->transform()->SetLocalScale(engine::Vector3(1.0f - engine::Mathf::Clamp01(elapsed / duration)));
        co_await engine::NextFrame{};
    }
    // The scale is left at 0, so activating the popup directly would show nothing; ScaleIn is what
    // brings it back to 1.
    if (popup) popup->SetActive(false);
}

engine::Routine PopupAnimation::Open(engine::Component* owner, engine::Ref<engine::GameObject> popup,
                                     engine::Ref<engine::CanvasGroup> background, float duration, Form form,
                                     std::function<void()> afterSound) {
    PlaySound(UISoundType::PopupOpen);
    if (afterSound) afterSound();
    if (background && !background->gameObject()->activeSelf()) {
        background->gameObject()->SetActive(true);
        // A parallel opening without an owner has nothing to run the fade on and falls through to
        // the waiting form.
        if (form == Form::Parallel && owner) owner->StartCoroutine(AlphaFade(background, 0.0f, 1.0f, duration));
        else co_await AlphaFade(background, 0.0f, 1.0f, duration);
    }
    co_await ScaleIn(popup, duration);
}

engine::Routine PopupAnimation::Close(engine::Component* owner, engine::Ref<engine::GameObject> popup,
                                      engine::Ref<engine::CanvasGroup> background, float duration,
                                      engine::Ref<engine::GameObject> next, Form nextForm,
                                      std::function<bool()> hideBackground, std::function<void()> afterHidden) {
    PlaySound(UISoundType::PopupClose);
    co_await ScaleOut(popup, duration);
    // On this path hideBackground and afterHidden are not called, since the background stays up
    // for the next popup.
    if (next) {
        co_await Open(owner, next, background, duration, nextForm);
        co_return;
    }
    // An answer of false leaves the background shown and skips afterHidden as well.
    if (hideBackground && !hideBackground()) co_return;
    co_await FadeAndHide(background, 1.0f, 0.0f, duration);
    if (afterHidden) afterHidden();
}

}  // namespace game
