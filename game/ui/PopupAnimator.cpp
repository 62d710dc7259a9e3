/*
 * Plays the shared popup animation for one popup and ties the pause to it through callbacks. The
 * opening callback runs before the first frame wait, the closing one after the last fade.
 */
#include "game/ui/PopupAnimator.h"

#include "engine/ui/CanvasGroup.h"
#include "game/base/CustomLogger.h"
#include "game/ui/PopupAnimation.h"
#include "game/base/TimeManager.h"

namespace game {

namespace {
constexpr const char* kCaller = "PopupAnimator";

}  // namespace

bool PopupAnimator::HasParts() const {
    if (popupObject && bgCanvas) return true;
    CustomLogger::Log(kCaller, "The popup or its background is not set on " + gameObject()->name() + ".");
    return false;
}

void PopupAnimator::OpenPopup() {
    // With a part missing, neither the animation nor the pause begins.
    if (!HasParts()) return;
    StartCoroutine(PopupAnimation::Open(this, popupObject, bgCanvas, fadeDuration, PopupAnimation::Form::Sequential,
                                        [] { TimeManager::SetPaused(true, kCaller); }));
}

void PopupAnimator::ClosePopup() {
    if (!HasParts()) return;
    // The empty next and hideBackground arguments send Close straight from the scale-out to the
    // background fade.
    StartCoroutine(PopupAnimation::Close(this, popupObject, bgCanvas, fadeDuration, {},
                                         PopupAnimation::Form::Sequential, {}, [] { TimeManager::SetPaused(false, kCaller); }));
}

}  // namespace game
