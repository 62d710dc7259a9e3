#pragma once
#include <vector>

#include "engine/core/Scene.h"
#include "game/scene/LocalizationObjects.h"

namespace engine {
class Button;
class Camera;
class Light;
}  // namespace engine

namespace game {

class AnimalManager;
class AudioManager;
class EggHatchingManager;
class GameSessionManager;
class MetronomeManager;
class MusicTransitionManager;
class PauseMenuManager;
class RatingUIManager;

// The objects of the run: the player rig with the egg, the follow and menu cameras, the menu with
// its start button and best-score texts, the HUD and the end panels, the run's managers, and the
// layers the egg collides on.
class RunScene {
public:
    static constexpr int kPlayerLayer = 10;
    static constexpr int kPlayerShadowLayer = 11;
    static constexpr const char* kPlayerLayerName = "Player";
    static constexpr const char* kPlayerShadowLayerName = "PlayerShadow";

    // The save manager comes first: others read the loaded save in their creation callbacks.
    static void AddSaveManager(engine::Scene& scene, engine::Transform* managers);
    // What the later builders of the scene wire to and build on.
    struct Refs {
        engine::Camera* mainCamera = nullptr;
        GameSessionManager* session = nullptr;
        // The run's managers.
        AnimalManager* animals = nullptr;
        EggHatchingManager* hatching = nullptr;
        RatingUIManager* rating = nullptr;
        PauseMenuManager* pauseMenu = nullptr;
        AudioManager* audio = nullptr;
        MusicTransitionManager* music = nullptr;
        MetronomeManager* metronome = nullptr;
        engine::Light* sun = nullptr;
        // The player: the rig that moves and steers, the egg below it, and the egg's model.
        engine::GameObject* rig = nullptr;
        engine::GameObject* egg = nullptr;
        engine::GameObject* eggBody = nullptr;
        // The 3D menu: its pieces' root, its camera, the podium.
        engine::GameObject* menuRoot = nullptr;
        engine::Camera* menuCamera = nullptr;
        engine::GameObject* podium = nullptr;
        // The screen interface: its canvas, the pause panel with its caption, the run's buttons.
        engine::Transform* canvas = nullptr;
        engine::GameObject* pausePanel = nullptr;
        engine::GameObject* pausedText = nullptr;
        engine::Button* startButton = nullptr;
        engine::Button* settingsButton = nullptr;
        engine::Button* pauseButton = nullptr;
        engine::Button* resumeButton = nullptr;
        engine::Button* openBestButton = nullptr;
        engine::Button* playAgainAfterPanelsButton = nullptr;
        engine::Button* playAgainButton = nullptr;
        // Its texts that follow the chosen language.
        std::vector<SceneText> texts;
    };
    // Everything else of the run.
    static Refs Build(engine::Scene& scene, engine::Transform* managers);

    // Where the menu view looks and the menu pieces stand.
    static constexpr float kMenuAnchorZ = -8.0f;

    // The run's scoring on a yolk pick-up: collected by the egg's layer.
    static void AddTriggerScore(engine::GameObject& pickup);

    // The egg collides with obstacles only; it also touches the pick-ups, which are triggers.
    // Called once the field has named its layers.
    static void SetLayerCollisions();
};

}  // namespace game
