#include "game/scene/GameScene.h"

#include "game/core/EnableChildrenIfTesting.h"
#include "game/core/GameDifficultyManager.h"
#include "game/core/ReleaseController.h"
#include "game/scene/DemoScenery.h"
#include "game/services/GameTelemetryController.h"

namespace game {

void BuildGameScene(engine::Scene& scene) {
    // Managers that every other part reaches through their singletons.
    engine::GameObject* managers = scene.CreateGameObject("Managers");
    scene.CreateGameObject("ReleaseController", managers->transform())->AddComponent<ReleaseController>()->isRelease =
        false;
    scene.CreateGameObject("GameTelemetryController")->AddComponent<GameTelemetryController>();
    scene.CreateGameObject("GameDifficultyManager", managers->transform())->AddComponent<GameDifficultyManager>();

    // Testing-only helpers stay hidden in release builds.
    engine::GameObject* testing = scene.CreateGameObject("TestingOnly");
    testing->AddComponent<EnableChildrenIfTesting>();

    DemoScenery::Add(scene);  // ground, sun, camera and shapes until the authored scene has its own
}

}  // namespace game
