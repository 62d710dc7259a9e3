/*
 * Plays the shared popup animation for one popup and its background, passing no callbacks.
 */
#include "game/ui/PopupAnimatorNoUnpause.h"

#include "engine/ui/CanvasGroup.h"
#include "game/base/CustomLogger.h"
#include "game/ui/PopupAnimation.h"

namespace game {

bool PopupAnimatorNoUnpause::HasParts() const {
    if (popupObject && bgCanvas) return true;
    CustomLogger::Log("PopupAnimatorNoUnpause",
                      "The popup or its background is not set on " + gameObject()->name() + ".");
    return false;
}

void PopupAnimatorNoUnpause::OpenPopup() {
    if (!HasParts()) return;
    // When the background starts inactive, its fade and the scale-in run one after the other: 0.2
    // s each by default, about 0.4 s in all.
    StartCoroutine(PopupAnimation::Open(this, popupObject, bgCanvas, fadeDuration, PopupAnimation::Form::Sequential));
}

void PopupAnimatorNoUnpause::ClosePopup() {
    if (!HasParts()) return;
    StartCoroutine(PopupAnimation::Close(this, popupObject, bgCanvas, fadeDuration));
}

}  // namespace game
