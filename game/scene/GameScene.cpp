#include "game/scene/GameScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "game/base/EnableChildrenIfTesting.h"
#include "game/run/GameDifficultyManager.h"
#include "game/base/ReleaseController.h"
#include "game/run/GameSessionManager.h"
#include "game/scene/AnimalObjects.h"
#include "game/scene/CollectionUiObjects.h"
#include "game/scene/AudioObjects.h"
#include "game/scene/CoreObjects.h"
#include "game/scene/EffectObjects.h"
#include "game/scene/FieldScenery.h"
#include "game/scene/LocalizationObjects.h"
#include "game/scene/MenuUiObjects.h"
#include "game/scene/Playfield.h"
#include "game/scene/RunScene.h"
#include "game/scene/SettingsUiObjects.h"
#include "game/scene/ServiceObjects.h"
#include "game/scene/StyledUi.h"
#include "game/services/GameTelemetryController.h"

namespace game {

namespace {
#ifdef EGGFIELD_RELEASE_BUILD
constexpr bool kReleaseBuild = true;
#else
constexpr bool kReleaseBuild = false;
#endif
}  // namespace

void BuildGameScene(engine::Scene& scene) {
    // Managers that every other part reaches through their singletons.
    engine::GameObject* managers = scene.CreateGameObject("Managers");
    RunScene::AddSaveManager(scene, managers->transform());
    scene.CreateGameObject("ReleaseController", managers->transform())->AddComponent<ReleaseController>()->isRelease =
        kReleaseBuild;
    scene.CreateGameObject("GameTelemetryController")->AddComponent<GameTelemetryController>();
    scene.CreateGameObject("GameDifficultyManager", managers->transform())->AddComponent<GameDifficultyManager>();

    // Testing-only helpers stay hidden in release builds.
    engine::GameObject* testing = scene.CreateGameObject("TestingOnly");
    testing->AddComponent<EnableChildrenIfTesting>();

    // The run: rig and egg, cameras, menu, HUD and end screens, and the managers a run calls.
    const RunScene::Refs run = RunScene::Build(scene, managers->transform());

    // Pause background and settings button, settings popup, terms popup, reset dialog; then the
    // opening over them: the splash while consent is asked, the intro overlay, the terms popup.
    const MenuUiObjects::Refs menus = MenuUiObjects::Build(scene, managers->transform(), run);
    MenuUiObjects::BuildOpening(scene, managers->transform(), run);

    // The field around the run camera, its pick-ups, the menu pieces and the starting objects.
    PlayfieldOptions options;
    options.gameplayCamera = run.mainCamera;
    options.menuAnchor = engine::Vector3(0.0f, 0.0f, RunScene::kMenuAnchorZ);
    options.addTriggerScore = RunScene::AddTriggerScore;
    PlayfieldRefs field;
    BuildPlayfield(scene, options, field);
    RunScene::SetLayerCollisions();
    // Grow and shrink patches on the first stretch, landmarks drawn only near the player, and the
    // rig's box that hides obstacles left behind.
    FieldScenery::Build(scene, run, field);
    run.session->childReactivationManager = field.childReactivationManager;

    // Every text in the chosen language, with its fonts; the fact picture and the story panel.
    LocalizationSceneOptions localization;
    localization.managers = managers->transform();
    localization.canvas = run.canvas;
    localization.startButton = run.startButton ? run.startButton->transform() : nullptr;
    localization.texts = run.texts;
    // The settings popup's controls, with the language menu's place on its game page.
    const SettingsUiObjects::Refs settings = SettingsUiObjects::Build(scene, managers->transform(), run, menus);
    localization.languageMenuParent = settings.languageMenuParent;
    const LocalizationRefs texts = BuildLocalization(scene, localization);

    // The swipe hints, the frame-rate set-up, the starting object and the diagnostics.
    CoreObjects::Build(scene, managers->transform(), run);

    // Music, interface and end-screen sounds; the pick-up burst, shells, obstacle fading and the
    // menu's moving decorations.
    AudioObjects::Build(scene, managers->transform(), run);
    EffectObjects::Build(scene, run);

    // The animal collection: hatch models, menu copies with their eggs, spawn points, hatch circle.
    AnimalObjects::Build(scene, run);
    // Its list and close-up menus, the collection button and the menu's newspaper.
    CollectionUiObjects::Build(scene, run, texts);

    // Consent, ads, remote configuration with the start-up sequence, crash reports, the rating popup.
    ServiceObjects::Build(scene, managers->transform(), run.rating, settings.privacyOptionsButton);

    // Last, so that it reaches the buttons of every builder above.
    StyledUi::GiveEveryButtonFeedback(scene);

    // Every screen-space layout is made for 1080 x 1920: the canvases keep it whole on any shape.
    for (engine::CanvasScaler* scaler : scene.FindObjectsOfType<engine::CanvasScaler>(true))
        scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
}

}  // namespace game
