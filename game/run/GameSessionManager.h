#pragma once
#include <memory>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/ui/RunControls.h"

namespace engine {
class Animator;
class AudioSource;
class Material;
class MeshCollider;
class MeshRenderer;
}  // namespace engine

namespace game {

class ChildReactivationManager;
class PlaneMovement;
class PlayerCollisionHandler;
class PlayerScaler;
class PlayerShadowColliderToggle;
class SmoothSwipeRotation;

// The conductor of a run: its state (score, time survived, running) and the timed steps from the
// start button to the end screen and back to the menu, carried by delayed calls by name.
class GameSessionManager : public engine::Component, public RunControls {
public:
    static inline engine::Ref<GameSessionManager> Instance;

    engine::Ref<PlayerCollisionHandler> playerCollisionHandler;
    engine::Ref<engine::MeshRenderer> playerMeshRenderer;
    engine::Ref<engine::Animator> eggAnimator;
    engine::Ref<PlaneMovement> planeMovement;
    engine::Ref<SmoothSwipeRotation> smoothSwipeRotation;
    engine::Ref<engine::MeshCollider> eggMeshCollider;
    engine::Ref<PlayerScaler> playerScaler;
    float startingSpeed = 8.0f;
    engine::Ref<PlayerShadowColliderToggle> playerShadowColliderToggle;
    engine::Ref<engine::AudioSource> audioSourceNewHatch;
    engine::Ref<engine::AudioSource> audioSourceNewHighScore;
    engine::Ref<engine::GameObject> startingObject;
    engine::Ref<engine::GameObject> gameTimerUI;
    engine::Ref<engine::GameObject> gameStartButton;
    engine::Ref<engine::GameObject> gamePlayAgainButton;
    engine::Ref<engine::GameObject> gameEndContinueSectionNewHatch;
    engine::Ref<engine::GameObject> gameEndContinueSectionNewHighScore;
    engine::Ref<engine::GameObject> gameEndContinueSectionNewHighScore_Model;
    engine::Ref<engine::GameObject> gameEndContinueSectionNewHighScore_Canvas;
    engine::Ref<engine::GameObject> buttonOpenHighScorePanel;
    engine::Ref<engine::GameObject> buttonOnPlayAgainClicked;
    engine::Ref<engine::GameObject> menuCameraDisplay;  // carries the raw image of the menu camera
    engine::Ref<ChildReactivationManager> childReactivationManager;
    float startingObjectsForcedAliveTime = 12.0f;
    float menuTransitionDuration = 0.5f;
    int currentScore = 0;
    engine::Ref<engine::GameObject> scoreText;  // its parent is the score panel
    engine::Ref<engine::GameObject> scoreTextNewHighScore;
    engine::Ref<engine::GameObject> allMenuObjects;
    bool randomShadowState = false;
    float randomShadowProb = 0.0f;
    float timeSurvived = 0.0f;
    bool isRunning = false;
    std::shared_ptr<engine::Material> menuCameraMaterial;
    bool isHighScore = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    std::span<const engine::Invokable> Invokables() const override;

    // Run start and scoring.
    void StartGame();
    void AddScore(int amount);
    int GetCurrentScore() const { return currentScore; }
    bool GetIsRunning() const { return isRunning; }
    void SetIsRunning(bool value) { isRunning = value; }
    float GetTimeSurvived() const override { return timeSurvived; }

    // Steps reached by name.
    void RestorePlayerPerformanceCollider();
    void AfterMenuAnimations();
    void WaitAndIncreasePlaneSpeed();
    void WaitAndStartMovement();
    void CallTutorial();
    void AttachComponentsNeeded();
    void PlayHatchSound();
    void SetPlayAgainButtonActive();
    void PlayAgain();
    void ShowAd();

    // Run end and play-again.
    void SaveScore();
    void OnPlayerDie();
    void OnOpenHighScorePanelClicked();
    void OnPlayAgainClicked();
    void EnableGameStartButton() override;
    void DisableGameStartButton() override;
    void UpdateShadowProb(float amount);

private:
    void HandleAdClosed();
    bool ShouldShowRatingPrompt();
    engine::Routine ReturnToMenu(float duration);
    void SetProgress(float value);
    engine::GameObject* ScorePanel() const;

    engine::Subscription adClosed;
};

}  // namespace game
