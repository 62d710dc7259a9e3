#include "game/scene/FieldScenery.h"

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/CustomLogger.h"
#include "game/run/ShadowTrigger.h"
#include "game/run/TriggerScaler.h"
#include "game/playfield/MeshVisibilityTrigger.h"
#include "game/playfield/ReactivatedAtPlayAgain.h"
#include "game/playfield/TrackableGridObject.h"
#include "game/scene/FarmParts.h"
#include "game/scene/RunScene.h"

namespace game {

namespace {

using engine::Vector3;
using P = FarmParts;

// How far beyond a landmark its zone reaches: past the follow camera's view ahead of the rig, so
// the landmark is standing before it comes into the picture, and gone only once it is behind.
constexpr float kZoneReach = 110.0f;

struct Landmark {
    engine::GameObject* root;
    engine::GameObject* solid;
    Vector3 size;  // of its footprint and walls
};

Landmark Begin(engine::Scene& s, engine::Transform* parent, const char* name, const Vector3& at, float yaw,
               const Vector3& size) {
    engine::GameObject* root = P::Piece(s, parent, name, at, yaw);
    // The cells it stands on stay free of obstacles while it is not drawn: a footprint that
    // touches nothing, always on, reserves them.
    auto* footprint = root->AddComponent<engine::BoxCollider>();
    footprint->SetIsTrigger(true);
    footprint->SetCenter(Vector3(0, size.y * 0.5f, 0));
    footprint->SetSize(size);
    root->AddComponent<TrackableGridObject>();
    engine::GameObject* solid = s.CreateGameObject("Walls", root->transform());
    P::SolidBox(*solid, Vector3(0, size.y * 0.5f, 0), size);
    return {root, solid, size};
}

// Off until the player comes near: every renderer below the landmark and its walls.
void Finish(engine::Scene& s, const Landmark& l) {
    engine::GameObject* zoneObject = s.CreateGameObject(l.root->name() + "Zone", l.root->transform());
    auto* box = zoneObject->AddComponent<engine::BoxCollider>();
    box->SetCenter(Vector3(0, l.size.y * 0.5f, 0));
    box->SetSize(Vector3(l.size.x + 2 * kZoneReach, l.size.y + 10.0f, l.size.z + 2 * kZoneReach));
    auto* zone = zoneObject->AddComponent<ShadowTrigger>();
    zone->shadowLayerMask = engine::LayerMask(1 << RunScene::kPlayerShadowLayer);
    for (engine::MeshRenderer* r : l.root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        r->SetEnabled(false);
        zone->renderers.emplace_back(r);
    }
    auto* walls = l.solid->GetComponent<engine::BoxCollider>();
    walls->SetEnabled(false);
    zone->colliders.emplace_back(walls);
}

void Barn(engine::Scene& s, engine::Transform* parent) {
    const Landmark l = Begin(s, parent, "LandmarkBarn", {-30, 0, 105}, 15, {9, 6, 12});
    engine::Transform* t = l.root->transform();
    P::Part(s, t, "Body", P::Box({9, 6, 12}), farm::BarnRed, {0, 3, 0});
    P::Part(s, t, "Roof", P::Cone(7.6f, 3.4f, 4), farm::DarkWood, {0, 7.7f, 0}, {0, 45, 0});
    P::Part(s, t, "Door", P::Box({3.2f, 4.2f, 0.1f}), farm::White, {0, 2.1f, -6.05f});
    P::Part(s, t, "DoorCross", P::Box({0.3f, 4.6f, 0.12f}), farm::BarnRed, {0, 2.1f, -6.1f}, {0, 0, 35});
    P::Part(s, t, "Loft", P::Box({1.6f, 1.4f, 0.1f}), farm::White, {0, 5.0f, -6.05f});
    Finish(s, l);
}

void Silo(engine::Scene& s, engine::Transform* parent) {
    const Landmark l = Begin(s, parent, "LandmarkSilo", {32, 0, 160}, 0, {5, 13, 5});
    engine::Transform* t = l.root->transform();
    P::Part(s, t, "Tower", P::Cylinder(2.5f, 12.0f, 16), farm::White, {0, 6, 0});
    P::Part(s, t, "Band", P::Cylinder(2.55f, 0.4f, 16), farm::Iron, {0, 4, 0});
    P::Part(s, t, "Band", P::Cylinder(2.55f, 0.4f, 16), farm::Iron, {0, 8, 0});
    P::Part(s, t, "Dome", P::Sphere(2.5f, 16, 8), farm::Iron, {0, 12, 0});
    Finish(s, l);
}

void Windmill(engine::Scene& s, engine::Transform* parent) {
    const Landmark l = Begin(s, parent, "LandmarkWindmill", {-26, 0, 215}, -20, {6, 15, 6});
    engine::Transform* t = l.root->transform();
    P::Part(s, t, "Tower", P::Cone(3.0f, 14.0f, 8), farm::Stone, {0, 7, 0});
    P::Part(s, t, "Cap", P::Cone(1.6f, 1.6f, 8), farm::DarkWood, {0, 14.6f, 0});
    P::Part(s, t, "Hub", P::Cylinder(0.5f, 0.6f, 8), farm::DarkWood, {0, 12.5f, -2.0f}, {90, 0, 0});
    P::Part(s, t, "Sail", P::Box({1.2f, 15.0f, 0.15f}), farm::LightWood, {0, 12.5f, -2.4f}, {0, 0, 20});
    P::Part(s, t, "Sail", P::Box({1.2f, 15.0f, 0.15f}), farm::LightWood, {0, 12.5f, -2.4f}, {0, 0, 110});
    Finish(s, l);
}

// A patch the egg rolls over: it grows (a golden grain patch under a green arrow pointing up) or
// shrinks (a puddle under a red arrow pointing down) by half a unit, then is gone until play-again.
// No collision: a trigger on the pick-up layer.
void ScalePatch(engine::Scene& s, engine::Transform* parent, const char* name, bool grow, const Vector3& at) {
    engine::GameObject* root = P::Piece(s, parent, name, at, 0);
    P::Part(s, root->transform(), "Patch", P::Cylinder(1.3f, 0.04f, 16), grow ? farm::Hay : farm::SkyBlue, {0, 0.02f, 0});
    const engine::Color arrow = grow ? farm::Leaf : farm::Apple;
    P::Part(s, root->transform(), "Arrow", P::Cone(0.45f, 0.7f, 8), arrow, {0, 1.3f, 0}, {grow ? 0.0f : 180.0f, 0, 0});
    P::Part(s, root->transform(), "Shaft", P::Box({0.25f, 0.6f, 0.25f}), arrow, {0, grow ? 0.75f : 1.85f, 0});
    P::TriggerSphere(*root, {0, 0.6f, 0}, 1.3f);
    auto* zone = root->AddComponent<TriggerScaler>();
    zone->increaseSize = grow;
    zone->scaleAmount = 0.5f;
    root->AddComponent<ReactivatedAtPlayAgain>();
    root->SetLayerRecursively(FarmParts::kPickupLayer);
}

// A box on the rig around the part of the field the follow camera can show: ahead of the rig and
// to its sides, a little behind it. Obstacles that leave it (behind the view, or beside it after
// a turn) are hidden with their animators and particles until they come back in or are released.
void VisibilityBox(engine::Scene& s, engine::GameObject* rig) {
    if (!rig) {
        CustomLogger::Log("FieldScenery", "No player rig; obstacles are never hidden.");
        return;
    }
    engine::LayerMask::SetLayerName(FieldScenery::kVisibilityLayer, FieldScenery::kVisibilityLayerName);
    const int obstacle = engine::LayerMask::NameToLayer(FarmParts::kObstacleLayerName);
    for (int layer = 0; layer < engine::LayerMask::kLayerCount; ++layer)
        engine::Physics::IgnoreLayerCollision(FieldScenery::kVisibilityLayer, layer, layer != obstacle);
    engine::GameObject* go = s.CreateGameObject("ObstacleVisibilityBox", rig->transform());
    go->SetLayer(FieldScenery::kVisibilityLayer);
    go->AddComponent<engine::BoxCollider>();
    auto* box = go->AddComponent<MeshVisibilityTrigger>();
    box->boxSize = Vector3(120, 40, 190);
    box->boxCenter = Vector3(0, 10, 65);
}

}  // namespace

void FieldScenery::Build(engine::Scene& scene, const RunScene::Refs& run, const PlayfieldRefs& field) {
    // On the first stretch, inside the start's obstacle-free circle, with the starting objects:
    // play-again brings them back for the next run.
    if (field.startingObjects) {
        engine::GameObject* starting = field.startingObjects->gameObject();
        ScalePatch(scene, starting->transform(), "GrowPatch", true, {1.5f, 0, 11});
        ScalePatch(scene, starting->transform(), "ShrinkPatch", false, {-3.0f, 0, 21});
    } else {
        CustomLogger::Log("FieldScenery", "No starting objects; no grow or shrink patches.");
    }
    engine::GameObject* root = scene.CreateGameObject("FieldScenery");
    Barn(scene, root->transform());
    Silo(scene, root->transform());
    Windmill(scene, root->transform());
    VisibilityBox(scene, run.rig);
}

}  // namespace game
