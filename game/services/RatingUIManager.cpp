/*
 * Runs a two-step rating prompt: the main popup takes a star rating, and a five-star rating can
 * lead on to the store popup. CheckAndShowRatingPopup resets the view, wires the buttons and
 * pauses the game; from then on the button handlers drive everything, and each way out resumes the
 * game. Opening and closing are coroutines that scale a popup and fade the shared background,
 * which stays up while one popup hands over to the other. The chosen rating is kept in
 * selectedRating between the star press and the handler that reports it.
 */
#include "game/services/RatingUIManager.h"

#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CustomLogger.h"
#include "game/progression/SaveManager.h"
#include "game/services/GameTelemetryController.h"
#include "game/services/ReviewManager.h"
#include "game/ui/TimeManager.h"

namespace game {

namespace {
constexpr const char* kCaller = "RatingUIManager";

// Null is accepted, so a part that was never assigned is skipped.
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

// Pausing comes only after the checks for an earlier rating and for the required objects. An early
// return therefore leaves the game running, which matters because only the popup's own buttons
// resume it. Without a SaveManager the prompt is still shown.
void RatingUIManager::CheckAndShowRatingPopup() {
    // Counts refused requests too.
    ++popupRequests;
    SaveManager* save = SaveManager::Instance.get();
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
    // The background must be inactive here: OpenRoutine starts its fade-in only when it finds it
    // so.
    Show(bgCanvas, false);
    Show(continueButton, false);
    Show(submitButton, false);
    Pause(true);
    OpenPopup(mainPopup.get());
}

// Keeps the button together with its listener token, since WireButtons needs both to detach the
// listener before the next prompt.
void RatingUIManager::Listen(engine::Button* button, std::function<void()> action) {
    if (!button) return;
    wiring.push_back({button, button->onClick.AddListener(std::move(action))});
}

void RatingUIManager::WireButtons() {
    // Every prompt wires the buttons afresh; the previous prompt's listeners go first, so that one
    // press always runs its action once.
    for (const Wiring& w : wiring)
        if (w.button) w.button->onClick.RemoveListener(w.token);
    wiring.clear();
    // The listeners can outlive this component, so each holds a Ref and tests it before calling
    // in.
    engine::Ref<RatingUIManager> self(this);
    for (const engine::Ref<engine::Image>& star : stars) {
        if (!star) continue;
        // The rating comes from the star's position under its parent, while RateApp fills stars by
        // their index in the list, so both orders must agree. The third star has sibling index 2,
        // gives rating 3 and fills list entries 0, 1 and 2.
        const int rating = star->transform()->GetSiblingIndex() + 1;
        Listen(star->GetComponent<engine::Button>(), [self, rating] { if (self) self->RateApp(rating); });
    }
    Listen(continueButton.get(), [self] { if (self) self->OnContinue(); });
    Listen(submitButton.get(), [self] { if (self) self->OnSubmit(); });
    Listen(storeButton.get(), [self] { if (self) self->OpenStore(); });
    Listen(closeButton.get(), [self] { if (self) self->OnCloseStore(); });
}

// May run repeatedly before the player confirms; each press replaces the rating and redraws all
// stars. Exactly one of the two confirm buttons is offered: submit for 5, continue for anything
// else.
void RatingUIManager::RateApp(int rating) {
    selectedRating = rating;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (stars[i]) stars[i]->sprite = static_cast<int>(i) < rating ? filledStar : emptyStar;
    }
    Show(submitButton, rating == 5);
    Show(continueButton, rating != 5);
    Show(infoText, false);
    Show(thankYouText, true);
}

void RatingUIManager::OnContinue() {
    if (GameTelemetryController* telemetry = GameTelemetryController::Instance.get())
        telemetry->LogEvent("game_rating", {{"stars_given", static_cast<std::int64_t>(selectedRating)}});
    // Play resumes at once while the popup is still shrinking, which works because the animation
    // does not use scaled time.
    Pause(false);
    ClosePopup(mainPopup.get(), nullptr);
}

void RatingUIManager::OnSubmit() {
    if (GameTelemetryController* telemetry = GameTelemetryController::Instance.get())
        telemetry->LogEvent("game_rating", {{"stars_given", static_cast<std::int64_t>(selectedRating)}});
    // Still paused: the store popup follows.
    ClosePopup(mainPopup.get(), storePopup.get());
}

// The rating is marked and saved before the review is requested, so the player counts as having
// rated even if the review flow then fails.
void RatingUIManager::OpenStore() {
    if (SaveManager* save = SaveManager::Instance.get()) {
        save->currentSaveData.settings.hasGivenRating = true;
        save->SetUserRatedGame();
        save->SaveGame();
    } else {
        CustomLogger::Log(kCaller, "SaveManager not found; the rating is not remembered.");
    }
    if (ReviewManager* review = ReviewManager::Instance.get()) {
        // The review coroutine is hosted by this component, not by the ReviewManager that supplies
        // it.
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

// ---- Popup animation: all on unscaled time, so it runs while the game is paused ----

void RatingUIManager::OpenPopup(engine::GameObject* popup) {
    if (popup) StartCoroutine(OpenRoutine(popup));
}

void RatingUIManager::ClosePopup(engine::GameObject* popup, engine::GameObject* next) {
    if (popup) StartCoroutine(CloseRoutine(popup, next));
}

engine::Routine RatingUIManager::OpenRoutine(engine::Ref<engine::GameObject> popup) {
    // Parallel form: the background fade runs beside the scale-in.
    if (bgCanvas && !bgCanvas->gameObject()->activeSelf()) {
        bgCanvas->gameObject()->SetActive(true);
        StartCoroutine(AlphaFade(bgCanvas, 0.0f, 1.0f, false));
    }
    co_await ScaleIn(popup);
}

// Shrinks one popup, then either opens the next or fades the background out. On submit the
// background is still active when OpenRoutine runs for the store popup, so it is not faded in a
// second time.
engine::Routine RatingUIManager::CloseRoutine(engine::Ref<engine::GameObject> popup,
                                              engine::Ref<engine::GameObject> next) {
    co_await ScaleOut(popup);
    if (next) {
        co_await OpenRoutine(next);
        co_return;
    }
    // ScaleOut has already deactivated the closed popup, so this finds only another one that is
    // still open, and the background stays for it.
    const bool anyOpen = (mainPopup && mainPopup->activeSelf()) || (storePopup && storePopup->activeSelf());
    if (!anyOpen && bgCanvas) co_await AlphaFade(bgCanvas, 1.0f, 0.0f, true);
}

// Moves alpha linearly from start to end; a quarter of the way through a fade from 1 to 0 it is
// 0.75. A duration of 0 skips the loop, so nothing is divided by zero and the end value is set
// directly.
engine::Routine RatingUIManager::AlphaFade(engine::Ref<engine::CanvasGroup> group, float start, float end,
                                           bool hideAfter) {
    float elapsed = 0.0f;
    while (group && elapsed < fadeDuration) {
        elapsed += engine::Time::unscaledDeltaTime();
        group->alpha = start + (end - start) * engine::Mathf::Clamp01(elapsed / fadeDuration);
        co_await engine::NextFrame{};
    }
    // The group may have been destroyed while the routine waited for a frame.
    if (!group) co_return;
    group->alpha = end;
    if (hideAfter) group->gameObject()->SetActive(false);
}

engine::Routine RatingUIManager::ScaleIn(engine::Ref<engine::GameObject> popup) {
    if (!popup) co_return;
    popup->SetActive(true);
    // Set before the first wait, so the newly activated popup does not appear at its old size for
    // a frame.
    popup->transform()->SetLocalScale(engine::Vector3(0.0f));
    float elapsed = 0.0f;
    while (popup && elapsed < fadeDuration) {
        elapsed += engine::Time::unscaledDeltaTime();
        popup->transform()->SetLocalScale(engine::Vector3(engine::Mathf::Clamp01(elapsed / fadeDuration)));
        co_await engine::NextFrame{};
    }
    // Sets the exact final size, also when the loop never ran because the duration is 0.
    if (popup) popup->transform()->SetLocalScale(engine::Vector3(1.0f));
}

// Leaves the popup inactive at its last, near-zero scale; ScaleIn sets the scale again when it is
// next opened.
engine::Routine RatingUIManager::ScaleOut(engine::Ref<engine::GameObject> popup) {
    float elapsed = 0.0f;
    while (popup && elapsed < fadeDuration) {
        elapsed += engine::Time::unscaledDeltaTime();
        popup->transform()->SetLocalScale(engine::Vector3(1.0f - engine::Mathf::Clamp01(elapsed / fadeDuration)));
        co_await engine::NextFrame{};
    }
    if (popup) popup->SetActive(false);
}

}  // namespace game
