/*
 * Drives a run from the start button through play and death to the end panels and back to the
 * menu. StartGame begins a chain of delayed calls that ends in WaitAndStartMovement, where score
 * and time start counting. OnPlayerDie stops the run and schedules the end panels, and
 * OnPlayAgainClicked runs the ReturnToMenu coroutine beside a delayed PlayAgain that resets the
 * scene. The steps share currentScore, timeSurvived, isRunning and isHighScore, so their order
 * matters: SaveScore has to set isHighScore before SetPlayAgainButtonActive reads and clears it.
 */
#include "game/run/GameSessionManager.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RawImage.h"
#include "game/base/CustomLogger.h"
#include "game/base/FoundOrLogged.h"
#include "game/run/GameDifficultyManager.h"
#include "game/run/PlaneMovement.h"
#include "game/run/PlayerCollisionHandler.h"
#include "game/run/PlayerShadowColliderToggle.h"
#include "game/run/SmoothSwipeRotation.h"
#include "game/run/SwipeTutorialManager.h"
#include "game/playfield/AttachAutoDeactivateToChildren.h"
#include "game/playfield/ChildReactivationManager.h"
#include "game/playfield/ObjectStateManager.h"
#include "game/playfield/ObstacleManager.h"
#include "game/playfield/ScorePowerupSpawner.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/CircularCameraMovement.h"
#include "game/presentation/MetronomeManager.h"
#include "game/presentation/MusicTransitionManager.h"
#include "game/progression/AnimalManager.h"
#include "game/progression/CloudSaveManager.h"
#include "game/presentation/EggHatchingManager.h"
#include "game/progression/SaveManager.h"
#include "game/services/GameTelemetryController.h"
#include "game/services/InterstitialAdManager.h"
#include "game/ui/RatingUIManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/ui/PauseMenuManager.h"
#include "game/ui/ScoreTextAnimator.h"
#include "game/ui/TextSetter.h"
#include "game/ui/VibrationManager.h"
#include "sdk/analytics/Analytics.h"

namespace game {

namespace {
constexpr const char* kCaller = "GameSessionManager";

// A manager or reference that a step needs, or the shared missing-reference line from this class.
template <class T>
T* Need(T* p, const char* what) {
    return FoundOrLogged(p, kCaller, what);
}

// An unset object is skipped without a log line, unlike the references that go through Need.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

bool IsShown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

void SetPauseMenuState(PauseMenuManager::PauseMenuState state) {
    if (auto* pm = Need(PauseMenuManager::Instance.get(), "PauseMenuManager")) {
        switch (state) {
            case PauseMenuManager::PauseMenuState::None: pm->SetStateNone(); break;
            case PauseMenuManager::PauseMenuState::MainMenu: pm->SetStateMainMenu(); break;
            case PauseMenuManager::PauseMenuState::Gameplay: pm->SetStateGameplay(); break;
        }
    }
}

void Music(MusicState state) {
    if (auto* m = Need(MusicTransitionManager::Instance.get(), "MusicTransitionManager")) m->TransitionTo(state);
}

void SetSpawnerEnabled(bool enabled) {
    if (auto* s = Need(ScorePowerupSpawner::Instance.get(), "ScorePowerupSpawner")) s->SetEnabled(enabled);
}

// Sends run events through the telemetry controller, which can hold them back; without a
// controller the event is dropped and the missing reference logged.
void LogGated(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (auto* t = Need(GameTelemetryController::Instance.get(), "GameTelemetryController")) t->LogEvent(name, parameters);
}
}  // namespace

std::span<const engine::Invokable> GameSessionManager::Invokables() const {
    // The methods that this class starts with Invoke, which finds them by their string name. A new
    // delayed step needs an entry here, and a renamed one needs its Invoke, IsInvoking and
    // CancelInvoke strings changed too.
    static const engine::Invokable list[] = {
        ENGINE_INVOKABLE(GameSessionManager, RestorePlayerPerformanceCollider),
        ENGINE_INVOKABLE(GameSessionManager, AfterMenuAnimations),
        ENGINE_INVOKABLE(GameSessionManager, WaitAndIncreasePlaneSpeed),
        ENGINE_INVOKABLE(GameSessionManager, WaitAndStartMovement),
        ENGINE_INVOKABLE(GameSessionManager, CallTutorial),
        ENGINE_INVOKABLE(GameSessionManager, AttachComponentsNeeded),
        ENGINE_INVOKABLE(GameSessionManager, PlayHatchSound),
        ENGINE_INVOKABLE(GameSessionManager, SetPlayAgainButtonActive),
        ENGINE_INVOKABLE(GameSessionManager, PlayAgain),
        ENGINE_INVOKABLE(GameSessionManager, ShowAd),
    };
    return list;
}

void GameSessionManager::Awake() {
    // Only the instance that wins the claim is published as the run controls.
    if (engine::ClaimSingleton(Instance, this)) RunControls::Instance = this;
}

void GameSessionManager::Start() {
    timeSurvived = 0.0f;
    // The display gets its own copy of the material, so the shared asset never changes.
    engine::RawImage* image = menuCameraDisplay ? menuCameraDisplay->GetComponent<engine::RawImage>() : nullptr;
    // Leaving here keeps menuCameraMaterial unset, and SetProgress then does nothing.
    if (!image) {
        CustomLogger::Log(kCaller, "The menu camera display has no raw image.");
        return;
    }
    if (image->material) {
        menuCameraMaterial = std::make_shared<engine::Material>(*image->material);
        image->material = menuCameraMaterial;
    }
}

void GameSessionManager::Update() {
    if (isRunning) timeSurvived += engine::Time::deltaTime();
}

void GameSessionManager::SetProgress(float value) {
    if (menuCameraMaterial) menuCameraMaterial->SetFloat("_Progress", value);
}

// The panel is not a field of its own but the parent of the score text. It is null when the text
// is unset or has no parent, so callers test it before use.
engine::GameObject* GameSessionManager::ScorePanel() const {
    if (!scoreText) return nullptr;
    engine::Transform* parent = scoreText->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

// ---- Run start ----

void GameSessionManager::StartGame() {
    SetPauseMenuState(PauseMenuManager::PauseMenuState::None);
    SetShown(gameStartButton, false);
    if (auto* c = Need(CircularCameraMovement::Instance.get(), "CircularCameraMovement")) c->MoveToInitialTransform();
    if (auto* o = Need(ObjectStateManager::Instance.get(), "ObjectStateManager")) o->DeactivateAndScaleDown();
    // Counted from this call, the collider returns at 0.4 s, the menu gives way at 0.6 s, full
    // speed comes at 1.6 s, and the score start and the tutorial both fall due at 2.6 s.
    Invoke("RestorePlayerPerformanceCollider", 0.4f);
    Invoke("AfterMenuAnimations", 0.6f);
    if (auto* o = Need(ObstacleManager::Instance.get(), "ObstacleManager")) o->StartSpawning();
}

// Undoes the DisableCollider that ReturnToMenu does on the way back to the menu.
void GameSessionManager::RestorePlayerPerformanceCollider() {
    if (auto* t = Need(playerShadowColliderToggle.get(), "playerShadowColliderToggle")) t->RestoreCollider();
}

void GameSessionManager::AfterMenuAnimations() {
    // ReturnToMenu leaves the progress at 1, so it goes back to 0 for the new run.
    SetProgress(0.0f);
    if (auto* c = Need(CircularCameraMovement::Instance.get(), "CircularCameraMovement")) c->SetToTopView();
    if (auto* o = Need(ObjectStateManager::Instance.get(), "ObjectStateManager")) o->ResetAndActivate();
    if (auto* f = Need(CameraFollow::Instance.get(), "CameraFollow")) f->SetGameStarted(true);
    if (auto* a = Need(eggAnimator.get(), "eggAnimator")) a->SetTrigger("JumpIntoAction");
    if (auto* v = Need(VibrationManager::Instance.get(), "VibrationManager")) v->VibrateLight();
    if (auto* p = Need(planeMovement.get(), "planeMovement")) {
        // A slow lead-in: one second later WaitAndIncreasePlaneSpeed replaces this speed with
        // startingSpeed.
        p->speed = 3.0f;
        p->SetEnabled(true);
    }
    Invoke("WaitAndIncreasePlaneSpeed", 1.0f);
    Invoke("WaitAndStartMovement", 2.0f);
    Music(MusicState::Gameplay);
    SetShown(allMenuObjects, false);
}

void GameSessionManager::WaitAndIncreasePlaneSpeed() {
    if (auto* p = Need(planeMovement.get(), "planeMovement")) {
        p->speed = startingSpeed;
        p->SetEnabled(true);
        // The steering sits on the plane's own object and is optional, so its absence is not
        // logged. OnPlayerDie turns the same component off.
        if (auto* steer = p->GetComponent<SmoothSwipeRotation>()) steer->SetEnabled(true);
    }
    SetPauseMenuState(PauseMenuManager::PauseMenuState::Gameplay);
    Invoke("AttachComponentsNeeded", startingObjectsForcedAliveTime);
    Invoke("CallTutorial", 1.0f);
}

void GameSessionManager::WaitAndStartMovement() {
    if (auto* s = Need(ScorePowerupSpawner::Instance.get(), "ScorePowerupSpawner")) s->StartSpawningWithDelay(2.0f);
    if (auto* a = Need(eggAnimator.get(), "eggAnimator")) a->SetTrigger("StartMoving");
    if (auto* p = Need(planeMovement.get(), "planeMovement")) p->eggJumped = true;
    SetSpawnerEnabled(true);
    if (auto* d = Need(GameDifficultyManager::Instance.get(), "GameDifficultyManager")) d->StartDifficultyUpdate();
    if (auto* c = Need(eggMeshCollider.get(), "eggMeshCollider")) c->SetEnabled(true);
    // Score and time count from here, not from the press of the start button, so the lead-in adds
    // nothing to either. The text is set before the panel is shown, so the last run's score does
    // not appear.
    currentScore = 0;
    SetTextOn(scoreText.get(), "0");
    if (engine::GameObject* panel = ScorePanel()) panel->SetActive(true);
    timeSurvived = 0.0f;
    isRunning = true;
    LogGated("game_started", {});
}

void GameSessionManager::CallTutorial() {
    // Both fall due one second after the speed step; the score start, scheduled first, goes first
    // even when rounding puts the two due times in the other order.
    if (IsInvoking("WaitAndStartMovement")) {
        // Cancelled before the direct call; otherwise the pending one would run as well, setting
        // the score back to 0 and logging game_started twice.
        CancelInvoke("WaitAndStartMovement");
        WaitAndStartMovement();
    }
    if (SwipeTutorialManager::Instance) SwipeTutorialManager::Instance->ShowSwipeTutorial();
}

void GameSessionManager::AttachComponentsNeeded() {
    if (auto* a = Need(AttachAutoDeactivateToChildren::Instance.get(), "AttachAutoDeactivateToChildren"))
        a->AttachComponents();
}

void GameSessionManager::AddScore(int amount) {
    // The amount is added to the running total, and both score texts get the same string, so the
    // high-score panel already holds the final score when it opens.
    currentScore += amount;
    const std::string text = std::to_string(currentScore);
    SetTextOn(scoreText.get(), text);
    SetTextOn(scoreTextNewHighScore.get(), text);
    engine::GameObject* panel = ScorePanel();
    // The animated text is the panel's second child, index 1, so a panel with fewer than two
    // children is left alone. Moving the children around in the scene changes which one is
    // animated.
    if (panel && panel->transform()->childCount() > 1) {
        if (auto* pop = panel->transform()->GetChild(1)->gameObject()->GetComponent<ScoreTextAnimator>()) pop->Animate();
    }
}

// ---- Run end ----

void GameSessionManager::SaveScore() {
    auto* save = Need(SaveManager::Instance.get(), "SaveManager");
    // The result is kept in isHighScore until the end panels are chosen. OnPlayerDie does not call
    // this method, so the caller has to do so before the panel step, 4 s after the death.
    if (save) isHighScore = save->AddHighscore(static_cast<float>(currentScore));
    if (auto* animals = Need(AnimalManager::Instance.get(), "AnimalManager"))
        animals->CheckAndHatchAnimal(static_cast<float>(currentScore));
}

void GameSessionManager::OnPlayerDie() {
    // After a death before startingObjectsForcedAliveTime has passed, the pending call would
    // attach the components again once DetachComponents below has removed them.
    CancelInvoke("AttachComponentsNeeded");
    if (auto* v = Need(VibrationManager::Instance.get(), "VibrationManager")) v->VibrateMedium();
    SetPauseMenuState(PauseMenuManager::PauseMenuState::None);
    Music(MusicState::GameOver);
    // Stops Update from adding time, so timeSurvived keeps the length of the run for the event
    // below. It is set back to 0 only when the player chooses to play again.
    isRunning = false;
    if (auto* p = Need(planeMovement.get(), "planeMovement")) {
        p->SetEnabled(false);
        if (auto* steer = p->GetComponent<SmoothSwipeRotation>()) steer->SetEnabled(false);
    }
    SetSpawnerEnabled(false);
    if (auto* c = Need(eggMeshCollider.get(), "eggMeshCollider")) c->SetEnabled(false);
    LogGated("game_ended", {AnalyticsParameter("time_survived", static_cast<double>(timeSurvived)),
                            AnalyticsParameter("score", static_cast<std::int64_t>(currentScore))});
    if (auto* cloud = Need(CloudSaveManager::Instance.get(), "CloudSaveManager")) cloud->PushAllDataToCloud();
    // The sound has to come before the panel step at 4 s, because that step clears the hatched
    // flag which PlayHatchSound reads.
    Invoke("PlayHatchSound", 1.5f);
    Invoke("SetPlayAgainButtonActive", 4.0f);
    if (auto* a = Need(AttachAutoDeactivateToChildren::Instance.get(), "AttachAutoDeactivateToChildren"))
        a->DetachComponents();
}

void GameSessionManager::PlayHatchSound() {
    if (audioSourceNewHatch && EggHatchingManager::Instance && EggHatchingManager::Instance->GetEggHatched())
        audioSourceNewHatch->Play();
}

void GameSessionManager::SetPlayAgainButtonActive() {
    // Effects stay paused through the end panels and the return to the menu, until PlayAgain
    // resumes them.
    if (auto* audio = Need(AudioManager::Instance.get(), "AudioManager")) audio->SetSFXPaused(true);
    EggHatchingManager* hatching = Need(EggHatchingManager::Instance.get(), "EggHatchingManager");
    // A hatch takes precedence over a high score. After a run with both, the hatch section comes
    // first and its button leads to the high-score panel; after a hatch alone, the button goes
    // straight to play again. With neither, only the plain play-again button appears.
    if (hatching && hatching->GetEggHatched()) {
        SetShown(gameEndContinueSectionNewHatch, true);
        // Cleared once it has been used, so that the next run does not show this hatch again.
        hatching->SetEggHatched(false);
        SetShown(isHighScore ? buttonOpenHighScorePanel : buttonOnPlayAgainClicked, true);
    } else if (isHighScore) {
        if (engine::GameObject* panel = ScorePanel()) panel->SetActive(false);
        SetShown(gameEndContinueSectionNewHighScore, true);
        SetShown(gameEndContinueSectionNewHighScore_Model, true);
        SetShown(gameEndContinueSectionNewHighScore_Canvas, true);
        SetShown(buttonOnPlayAgainClicked, true);
        if (audioSourceNewHighScore) audioSourceNewHighScore->Play();
    } else {
        SetShown(gamePlayAgainButton, true);
    }
    // Cleared after the choice of panel, so a later run that sets no record does not inherit this
    // one.
    isHighScore = false;
}

void GameSessionManager::OnOpenHighScorePanelClicked() {
    // The second panel after a run with both a hatch and a high score. The sound plays here
    // because the hatch branch of SetPlayAgainButtonActive leaves it out.
    if (audioSourceNewHighScore) audioSourceNewHighScore->Play();
    if (engine::GameObject* panel = ScorePanel()) panel->SetActive(false);
    // Removes the hatching objects before the high-score model takes their place. PlayAgain makes
    // the same call for the runs that never open this panel.
    if (auto* h = Need(EggHatchingManager::Instance.get(), "EggHatchingManager")) h->DestroyCreatedObjects();
    SetShown(gameEndContinueSectionNewHighScore, true);
    SetShown(gameEndContinueSectionNewHighScore_Model, true);
    SetShown(gameEndContinueSectionNewHighScore_Canvas, true);
    SetShown(buttonOpenHighScorePanel, false);
    SetShown(buttonOnPlayAgainClicked, true);
    if (IsShown(gameEndContinueSectionNewHatch)) SetShown(gameEndContinueSectionNewHatch, false);
}

void GameSessionManager::OnPlayAgainClicked() {
    // Any of the end panels may have led here, so each of their parts is hidden, whichever was
    // shown.
    SetShown(buttonOnPlayAgainClicked, false);
    if (IsShown(gameEndContinueSectionNewHighScore)) {
        SetShown(gameEndContinueSectionNewHighScore, false);
        SetShown(gameEndContinueSectionNewHighScore_Model, false);
        SetShown(gameEndContinueSectionNewHighScore_Canvas, false);
    }
    if (engine::GameObject* panel = ScorePanel()) panel->SetActive(false);
    if (auto* m = Need(MetronomeManager::Instance.get(), "MetronomeManager")) m->ResetBPM();
    Music(MusicState::Menu);
    SetShown(gamePlayAgainButton, false);
    SetShown(gameEndContinueSectionNewHatch, false);
    SetShown(allMenuObjects, true);
    StartCoroutine(ReturnToMenu(menuTransitionDuration));
    // Falls due about when the half-second wait in ReturnToMenu ends. With a transition of 1 s,
    // the scene is reset about 1.5 s after the click, and ShowAd follows about 1.5 s later.
    Invoke("PlayAgain", menuTransitionDuration + 0.5f);
    timeSurvived = 0.0f;
    // Stops the difficulty steps and goes back to level 1, so nothing grows in the menu;
    // WaitAndStartMovement starts them again.
    if (auto* d = Need(GameDifficultyManager::Instance.get(), "GameDifficultyManager")) d->ResetDifficulty();
    if (auto* s = Need(smoothSwipeRotation.get(), "smoothSwipeRotation")) s->ResetRotation();
    if (auto* a = Need(AnimalManager::Instance.get(), "AnimalManager")) a->ResetHatchedAnimalsForNewRound();
}

engine::Routine GameSessionManager::ReturnToMenu(float duration) {
    float elapsed = 0.0f;
    // The last frame usually overshoots, so the ratio is clamped: 1.02 s of a 1 s transition gives
    // 1. A duration of zero or less skips the loop, and with it the division, and the line after
    // it sets the end value.
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        SetProgress(engine::Mathf::Clamp01(elapsed / duration));
        co_await engine::NextFrame{};
    }
    if (menuCameraMaterial) {
        SetProgress(1.0f);
        // StartGame schedules the matching RestoreCollider for the next run.
        if (auto* t = Need(playerShadowColliderToggle.get(), "playerShadowColliderToggle")) t->DisableCollider();
    }
    co_await engine::WaitForSeconds{0.5f};
    if (auto* c = Need(CircularCameraMovement::Instance.get(), "CircularCameraMovement")) c->StartTransition();
    // The check also marks the prompt as seen, so it must be called just once for each return to
    // the menu. When it holds, the start button comes back at once and no ad is loaded; otherwise
    // the button waits for HandleAdClosed.
    if (ShouldShowRatingPrompt()) {
        // This one bypasses the telemetry gate.
        sdk::Analytics::Current().LogEvent("interstitial_skipped_rating");
        if (auto* r = Need(RatingUIManager::Instance.get(), "RatingUIManager")) r->CheckAndShowRatingPopup();
        SetShown(gameStartButton, true);
        SetPauseMenuState(PauseMenuManager::PauseMenuState::MainMenu);
    } else {
        // Loading starts now, which gives the ad the transition time plus half a second before
        // ShowAd asks for it.
        if (InterstitialAdManager::Instance) InterstitialAdManager::Instance->LoadInterstitial();
        Invoke("ShowAd", menuTransitionDuration + 0.5f);
    }
}

bool GameSessionManager::ShouldShowRatingPrompt() {
    SaveManager* save = Need(SaveManager::Instance.get(), "SaveManager");
    RemoteConfigManager* config = Need(RemoteConfigManager::Instance.get(), "RemoteConfigManager");
    // Without the save or the configuration there is no prompt, and the return to the menu takes
    // the ad path.
    if (!save || !config) return false;
    if (save->HasUserRatedGame()) return false;
    const int n = save->GetTotalAnimalsHatched();
    for (int threshold : {config->ratingPrompt1, config->ratingPrompt2, config->ratingPrompt3}) {
        // The count has to equal a threshold, not just pass it. With thresholds of 5, 10 and 20, a
        // count of 10 prompts once; a second return at 10 finds the prompt seen, and 11 matches
        // none.
        if (threshold == n && !save->HasSeenRatingPrompt(n)) {
            save->MarkRatingPromptAsSeen(n);
            return true;
        }
    }
    return false;
}

void GameSessionManager::ShowAd() {
    InterstitialAdManager* ads = InterstitialAdManager::Instance.get();
    if (!ads) {
        // With no ad to wait for, the closing step runs directly; otherwise the start button would
        // stay hidden after StartGame hid it.
        HandleAdClosed();
        return;
    }
    CustomLogger::Log(kCaller, "Trying to show interstitial ad...");
    // One subscription at a time, whatever became of an earlier ad.
    adClosed = ads->OnAdClosed.Subscribe([self = engine::Ref<GameSessionManager>(this)] {
        // The ad may close after this component is gone, so the handler goes through a reference
        // that it tests first.
        if (self) self->HandleAdClosed();
    });
    // Called after subscribing, so that a close raised during the call itself is heard too.
    ads->TryShowInterstitial();
}

void GameSessionManager::HandleAdClosed() {
    // Ends the subscription, so the close of some later ad cannot bring the start button up in the
    // middle of a run.
    adClosed.Reset();
    SetShown(gameStartButton, true);
    SetPauseMenuState(PauseMenuManager::PauseMenuState::MainMenu);
}

// Puts the playfield, camera, player and plane back to their state before a run while the menu is
// showing. It does not start a run; that waits for StartGame.
void GameSessionManager::PlayAgain() {
    if (auto* a = Need(AnimalManager::Instance.get(), "AnimalManager")) a->CreateCopiesForGameScene();
    if (auto* o = Need(ObstacleManager::Instance.get(), "ObstacleManager")) o->ResetObstacles();
    if (auto* s = Need(ScorePowerupSpawner::Instance.get(), "ScorePowerupSpawner")) s->ResetPowerups();
    if (auto* f = Need(CameraFollow::Instance.get(), "CameraFollow")) {
        f->SetFollowPlayer(true);
        // Undoes the SetGameStarted(true) of AfterMenuAnimations.
        f->SetGameStarted(false);
        f->ResetInitialTransition();
        f->ResetToInitialTransform();
    }
    if (auto* h = Need(playerCollisionHandler.get(), "playerCollisionHandler")) h->ResetCollisionState();
    if (auto* h = Need(EggHatchingManager::Instance.get(), "EggHatchingManager")) h->DestroyCreatedObjects();
    if (auto* r = Need(playerMeshRenderer.get(), "playerMeshRenderer")) r->SetEnabled(true);
    if (auto* p = Need(planeMovement.get(), "planeMovement")) p->ResetToInitial();
    // The starting object deactivates itself once it is out of view, so it has to be shown again
    // for the next run.
    SetShown(startingObject, true);
    if (auto* c = Need(childReactivationManager.get(), "childReactivationManager")) c->ReactivateAllChildren();
    // Ends the pause that SetPlayAgainButtonActive began.
    if (auto* audio = Need(AudioManager::Instance.get(), "AudioManager")) audio->SetSFXPaused(false);
}

void GameSessionManager::EnableGameStartButton() { SetShown(gameStartButton, true); }

void GameSessionManager::DisableGameStartButton() { SetShown(gameStartButton, false); }

void GameSessionManager::UpdateShadowProb(float amount) {
    // The amount is a percentage: 30 gives 0.3, so a draw of 0.25 sets the state and one of 0.3
    // does not. Values outside 0 to 100 are clamped, and at 0 the state is never set, since no
    // draw lies below 0.
    const float p = engine::Mathf::Clamp01(amount / 100.0f);
    const float r = engine::Random::Range(0.0f, 1.0f);
    randomShadowState = r < p;
    randomShadowProb = p;
}

}  // namespace game
