/*
 * Asks for a star rating in one popup and, after five stars, offers the store in a second one over
 * the same background. CheckAndShowRatingPopup puts everything back to its starting look, wires
 * the buttons, pauses and opens the first popup. A star tap stores selectedRating and decides
 * which button appears, and that button's handler logs the rating and leads either back to the
 * game or on to the store popup. The pause is kept across the change of popups and lifted by the
 * handlers that leave the prompt.
 */
#include "game/ui/RatingUIManager.h"

#include "engine/core/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/CustomLogger.h"
#include "game/progression/SaveManager.h"
#include "game/services/GameTelemetryController.h"
#include "game/services/ReviewManager.h"
#include "game/ui/PopupAnimation.h"
#include "game/base/TimeManager.h"

namespace game {

namespace {
constexpr const char* kCaller = "RatingUIManager";

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
template <class T>
void Show(const engine::Ref<T>& c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

void Pause(bool paused) {
    TimeManager* time = TimeManager::Instance.get();
    if (!time) {
        CustomLogger::Log(kCaller, "TimeManager not found; the game is not paused or resumed.");
        return;
    }
    if (paused) time->PauseGame();
    else time->ResumeGame();
}
}  // namespace

void RatingUIManager::Awake() { engine::ClaimSingletonIfEmpty(Instance, this); }

void RatingUIManager::CheckAndShowRatingPopup() {
    SaveManager* save = SaveManager::Instance.get();
    // Without a SaveManager there is no record of an earlier rating, so the popup is still
    // offered.
    if (save && save->currentSaveData.settings.hasGivenRating) {
        CustomLogger::Log(kCaller, "User has already rated. Skipping rating popup.");
        return;
    }
    if (!mainPopup || !storePopup || !bgCanvas) {
        CustomLogger::Log(kCaller, "The rating popup is not set up on " + gameObject()->name() + "; nothing shown.");
        return;
    }
    Show(thankYouText, false);
    Show(infoText, true);
    WireButtons();
    Show(mainPopup.get(), false);
    Show(storePopup.get(), false);
    bgCanvas->alpha = 0.0f;
    // Open fades the background in only when it finds its object inactive; left active at alpha 0,
    // it would never dim the screen.
    Show(bgCanvas, false);
    // Both buttons stay hidden until a star is tapped, so their handlers run only after RateApp
    // has set selectedRating for this prompt.
    Show(continueButton, false);
    Show(submitButton, false);
    Pause(true);
    OpenPopup(mainPopup.get());
}

void RatingUIManager::Listen(engine::Button* button, std::function<void()> action) {
    // Skipping null here lets WireButtons pass on its buttons unchecked, including a star image
    // that has no Button component.
    if (!button) return;
    wiring.push_back({button, button->onClick.AddListener(std::move(action))});
}

void RatingUIManager::WireButtons() {
    // Every prompt wires the buttons afresh; the previous prompt's listeners go first, so that one
    // press always runs its action once.
    for (const Wiring& w : wiring)
        if (w.button) w.button->onClick.RemoveListener(w.token);
    wiring.clear();
    engine::Ref<RatingUIManager> self(this);
    // A star's rating is its place in `stars`, the same index that RateApp fills by, so the
    // stars shown filled are always the ones up to the tapped one.
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i]) continue;
        // The rating is captured by value, so the third star (i = 2) keeps its own 3 after the
        // loop has moved on.
        const int rating = static_cast<int>(i) + 1;
        Listen(stars[i]->GetComponent<engine::Button>(), [self, rating] { if (self) self->RateApp(rating); });
    }
    Listen(continueButton.get(), [self] { if (self) self->OnContinue(); });
    Listen(submitButton.get(), [self] { if (self) self->OnSubmit(); });
    Listen(storeButton.get(), [self] { if (self) self->OpenStore(); });
    Listen(closeButton.get(), [self] { if (self) self->OnCloseStore(); });
}

void RatingUIManager::RateApp(int rating) {
    selectedRating = rating;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        // Every star is repainted on each tap, so a lower second choice empties the ones above it:
        // a rating of 3 fills indices 0, 1 and 2 and empties the rest.
        if (stars[i]) stars[i]->sprite = static_cast<int>(i) < rating ? filledStar : emptyStar;
    }
    // Exactly one of the two buttons is shown, and another tap can still swap them: 5 shows
    // submit, 4 shows continue.
    Show(submitButton, rating == 5);
    Show(continueButton, rating != 5);
    Show(infoText, false);
    Show(thankYouText, true);
}

void RatingUIManager::OnContinue() {
    if (GameTelemetryController* telemetry = GameTelemetryController::Instance.get())
        telemetry->LogEvent("game_rating", {{"stars_given", static_cast<std::int64_t>(selectedRating)}});
    // The game resumes at once, while the popup is still scaling out on unscaled time.
    Pause(false);
    ClosePopup(mainPopup.get(), nullptr);
}

// Five stars alone do not set hasGivenRating; that happens in OpenStore, once the player presses
// the store button.
void RatingUIManager::OnSubmit() {
    if (GameTelemetryController* telemetry = GameTelemetryController::Instance.get())
        telemetry->LogEvent("game_rating", {{"stars_given", static_cast<std::int64_t>(selectedRating)}});
    // Still paused: the store popup follows.
    ClosePopup(mainPopup.get(), storePopup.get());
}

void RatingUIManager::OpenStore() {
    if (SaveManager* save = SaveManager::Instance.get()) {
        // The flag is set and saved before the review request starts, so the player counts as
        // having rated however that request turns out.
        save->currentSaveData.settings.hasGivenRating = true;
        save->SetUserRatedGame();
        save->SaveGame();
    } else {
        CustomLogger::Log(kCaller, "SaveManager not found; the rating is not remembered.");
    }
    if (ReviewManager* review = ReviewManager::Instance.get()) {
        StartCoroutine(review->RequestReview());
    } else {
        CustomLogger::Log(kCaller, "ReviewManagerHandler not found in the scene!");
    }
    ClosePopup(storePopup.get(), nullptr);
    Pause(false);
}

void RatingUIManager::OnCloseStore() {
    // Not marked as rated: a later threshold may ask again.
    if (SaveManager* save = SaveManager::Instance.get()) save->SetFirstAnimalHatchedFalse();
    Pause(false);
    ClosePopup(storePopup.get(), nullptr);
}

// The shared popup animation on unscaled time, in its parallel form: the background fades in
// beside the popup's scale-in.

void RatingUIManager::OpenPopup(engine::GameObject* popup) {
    if (!popup) return;
    StartCoroutine(PopupAnimation::Open(this, popup, bgCanvas, fadeDuration, PopupAnimation::Form::Parallel));
}

void RatingUIManager::ClosePopup(engine::GameObject* popup, engine::GameObject* next) {
    if (!popup) return;
    engine::Ref<RatingUIManager> self(this);
    // Without a next popup the background goes only once neither popup is shown.
    StartCoroutine(PopupAnimation::Close(this, popup, bgCanvas, fadeDuration, next, PopupAnimation::Form::Parallel,
                                         [self] {
                                             // Close asks this after the scale-out has deactivated
                                             // its popup, so the popup being closed no longer
                                             // counts as shown. If the other one is active by
                                             // then, the background stays up for it.
                                             return self && !(self->mainPopup && self->mainPopup->activeSelf()) &&
                                                    !(self->storePopup && self->storePopup->activeSelf());
                                         }));
}

}  // namespace game
