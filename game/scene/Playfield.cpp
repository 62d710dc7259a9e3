#include "game/scene/Playfield.h"

#include "game/playfield/TrackableGridObject.h"
#include "game/scene/FarmParts.h"
#include "game/scene/MenuObjects.h"
#include "game/scene/ObstacleTemplates.h"

namespace game {

namespace {

using engine::Vector3;
using P = FarmParts;

void BuildStartingObjects(engine::Scene& s, engine::GameObject* holder) {
    engine::Transform* t = holder->transform();
    // A gate the egg rolls through, with a banner overhead.
    for (float x : {-3.2f, 3.2f}) {
        engine::GameObject* post = P::Piece(s, t, x < 0 ? "GatePostLeft" : "GatePostRight", {x, 0, 7.0f}, 0);
        P::Part(s, post->transform(), "Post", P::Box({0.4f, 3.6f, 0.4f}), farm::BarnRed, {0, 1.8f, 0});
        P::Part(s, post->transform(), "Top", P::Cone(0.35f, 0.5f, 8), farm::White, {0, 3.85f, 0});
        P::SolidBox(*post, {0, 1.8f, 0}, {0.4f, 3.6f, 0.4f});
        post->AddComponent<TrackableGridObject>();
    }
    engine::GameObject* banner = P::Piece(s, t, "GateBanner", {0, 3.2f, 7.0f}, 0);
    P::Part(s, banner->transform(), "Cloth", P::Box({6.0f, 0.8f, 0.06f}), farm::White, {0, 0, 0});
    P::Part(s, banner->transform(), "Stripe", P::Box({6.02f, 0.2f, 0.08f}), farm::Yolk, {0, 0, 0});

    const struct {
        const char* name;
        Vector3 at;
        float yaw;
    } bales[] = {{"StartBaleLeft", {-5.5f, 0, 3.0f}, 80}, {"StartBaleRight", {5.0f, 0, 4.0f}, 100},
                 {"StartBaleBack", {-4.0f, 0, -3.5f}, 10}};
    for (const auto& b : bales) {
        engine::GameObject* bale = P::Piece(s, t, b.name, b.at, b.yaw);
        P::Part(s, bale->transform(), "Bale", P::Box({2.2f, 1.2f, 1.2f}), farm::Hay, {0, 0.6f, 0});
        P::SolidBox(*bale, {0, 0.6f, 0}, {2.2f, 1.2f, 1.2f});
        bale->AddComponent<TrackableGridObject>();
    }
    engine::GameObject* cart = P::Piece(s, t, "HayCart", {6.5f, 0, -2.0f}, -30);
    P::Part(s, cart->transform(), "Bed", P::Box({2.4f, 0.5f, 1.5f}), farm::Wood, {0, 0.9f, 0});
    P::Part(s, cart->transform(), "Load", P::Box({2.0f, 0.6f, 1.2f}), farm::Hay, {0, 1.4f, 0});
    for (float x : {-0.8f, 0.8f})
        P::Part(s, cart->transform(), "Wheel", P::Cylinder(0.5f, 0.14f, 12), farm::DarkWood, {x, 0.5f, 0.8f}, {90, 0, 0});
    P::SolidBox(*cart, {0, 0.9f, 0}, {2.4f, 1.8f, 1.7f});
    cart->AddComponent<TrackableGridObject>();
}

}  // namespace

void BuildPlayfield(engine::Scene& scene, const PlayfieldOptions& options, PlayfieldRefs& refs) {
    FarmParts::NameLayers();
    engine::GameObject* root = scene.CreateGameObject("Playfield");

    refs.grid = scene.CreateGameObject("GridManager", root->transform())->AddComponent<GridManager>();

    auto* obstacles = scene.CreateGameObject("ObstacleManager")->AddComponent<ObstacleManager>();
    obstacles->cameraRef = options.gameplayCamera;
    obstacles->obstaclePrefabs = ObstacleTemplates::All();
    refs.obstacleManager = obstacles;

    auto* pickups = scene.CreateGameObject("ScorePowerupSpawner")->AddComponent<ScorePowerupSpawner>();
    pickups->cameraRef = options.gameplayCamera;
    pickups->scorePowerupPrefab = PickupTemplates::Yolk(options.addTriggerScore);
    // Yolk comes where the run's portrait picture will show it: in a band just past the ground the
    // camera sees (a yolk's height out of sight when placed, wide enough that the area cached a
    // moment ago still meets it while the egg turns), and far enough from the camera that the
    // band's sides beside the narrow picture, which a run seldom brings into view, are mostly
    // drawn again.
    pickups->visibleAreaOffset = 3.0f;
    pickups->spawnMargin = 15.0f;
    pickups->safeZoneRadius = 65.0f;
    refs.scorePowerupSpawner = pickups;

    refs.objectStateManager = MenuObjects::Build(scene, root->transform(), options.menuAnchor);

    engine::GameObject* starting = scene.CreateGameObject("StartingObjects");
    refs.childReactivationManager = starting->AddComponent<ChildReactivationManager>();
    refs.startingObjects = starting->AddComponent<AttachAutoDeactivateToChildren>();
    BuildStartingObjects(scene, starting);
}

}  // namespace game
