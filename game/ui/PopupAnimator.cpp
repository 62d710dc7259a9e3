#include "game/ui/PopupAnimator.h"

#include "engine/ui/CanvasGroup.h"
#include "game/core/CustomLogger.h"
#include "game/ui/PopupAnimation.h"
#include "game/ui/TimeManager.h"

namespace game {

namespace {
constexpr const char* kCaller = "PopupAnimator";

void SetPaused(bool paused) {
    TimeManager* time = TimeManager::Instance.get();
    if (!time) {
        CustomLogger::Log(kCaller, "TimeManager not found; the game is not paused or resumed.");
        return;
    }
    if (paused) time->PauseGame();
    else time->ResumeGame();
}
}  // namespace

bool PopupAnimator::HasParts() const {
    if (popupObject && bgCanvas) return true;
    CustomLogger::Log(kCaller, "The popup or its background is not set on " + gameObject()->name() + ".");
    return false;
}

void PopupAnimator::OpenPopup() {
    if (!HasParts()) return;
    StartCoroutine(PopupAnimation::Open(this, popupObject, bgCanvas, fadeDuration, PopupAnimation::Form::Sequential,
                                        [] { SetPaused(true); }));
}

void PopupAnimator::ClosePopup() {
    if (!HasParts()) return;
    StartCoroutine(PopupAnimation::Close(this, popupObject, bgCanvas, fadeDuration, {},
                                         PopupAnimation::Form::Sequential, {}, [] { SetPaused(false); }));
}

}  // namespace game
