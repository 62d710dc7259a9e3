#pragma once
#include "engine/core/Scene.h"

namespace engine {
class Camera;
}

namespace game {

class GameSessionManager;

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
    struct Refs {
        engine::Camera* mainCamera = nullptr;
        GameSessionManager* session = nullptr;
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
