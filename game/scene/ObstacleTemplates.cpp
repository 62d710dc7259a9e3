/*
 * Builds each obstacle as a prefab around a function that assembles the prop from primitive parts
 * when it is run. The functions share one path: Root creates the object with its ObstacleSettings,
 * the parts and colliders go under it, and Finish puts the whole tree on the obstacle layer. Sizes
 * are chosen so a prop stands on y = 0 of its root, and colliders are simple boxes or capsules
 * that follow the drawn shape loosely. All gathers the prefabs into the list that BuildPlayfield
 * gives to the ObstacleManager.
 */
#include "game/scene/ObstacleTemplates.h"

#include "game/playfield/ObstacleSettings.h"
#include "game/playfield/TableLegOccupancy.h"
#include "game/scene/FarmParts.h"

namespace game {

namespace {

using engine::Vector3;
using P = FarmParts;

// The root of one obstacle: named as its template, with its settings.
ObstacleSettings* Root(engine::Scene& scene, engine::Transform* parent, const char* name, int weight,
                       engine::GameObject*& root) {
    // The out parameter is written before anything else, which is why the callers can pass a
    // pointer they have not set. The settings come back as the return value, for templates that
    // add a scale range or a choice of materials.
    root = scene.CreateGameObject(name, parent);
    auto* settings = root->AddComponent<ObstacleSettings>();
    settings->spawnWeight = weight;
    settings->randomRotationY = true;
    // A full turn is allowed for each template, so no prop may depend on facing a certain way.
    settings->rotationYRange = {0.0f, 360.0f};
    return settings;
}

// Must come last in a template: the recursive call reaches the children that exist at that moment,
// and a part or leg collider added afterwards would stay on its own layer.
engine::GameObject* Finish(engine::GameObject* root) {
    root->SetLayerRecursively(FarmParts::kObstacleLayer);
    return root;
}

// The functions passed in capture nothing, so a prefab stays usable after the call that made it
// has returned.
engine::Prefab Make(const char* name, engine::TemplateFn build) { return engine::Prefab(name, std::move(build)); }

}  // namespace

// A new template reaches the field through this list. Its length also sets each template's share:
// taking entries out makes the others appear more often, and their weights must then still cover
// that share.
std::vector<engine::Prefab> ObstacleTemplates::All() {
    return {HayBale(), RoundBale(), Haystack(), Crate(), Barrel(), Fence(),
            Rock(),    AppleTree(), PineTree(), PicnicTable(), Pumpkin()};
}

engine::Prefab ObstacleTemplates::HayBale() {
    return Make("HayBale", [](engine::Scene& s, engine::Transform* parent) {
        engine::GameObject* root;
        auto* settings = Root(s, parent, "HayBale", 20, root);
        settings->randomScale = true;
        settings->scaleFactorRange = {0.9f, 1.2f};
        P::Part(s, root->transform(), "Bale", P::Box({2.2f, 1.2f, 1.2f}), farm::Hay, {0, 0.6f, 0});
        // The two bands measure 1.24 against the bale's 1.2, so they stand 0.02 proud on each side
        // and their faces never coincide with the hay's.
        for (float x : {-0.55f, 0.55f})
            P::Part(s, root->transform(), "Twine", P::Box({0.08f, 1.24f, 1.24f}), farm::HayShade, {x, 0.6f, 0});
        P::SolidBox(*root, {0, 0.6f, 0}, {2.2f, 1.2f, 1.2f});
        return Finish(root);
    });
}

engine::Prefab ObstacleTemplates::RoundBale() {
    return Make("RoundBale", [](engine::Scene& s, engine::Transform* parent) {
        engine::GameObject* root;
        // The returned settings are dropped because nothing is added to them. RoundBale, Barrel,
        // Fence and PicnicTable set no scale range, unlike the other templates.
        Root(s, parent, "RoundBale", 20, root);
        // The 90 degree roll about z lays the cylinder's 1.4 length along x. With radius 0.8 it is
        // 1.6 high and deep, which gives the collider its 1.4 x 1.6 x 1.6.
        P::Part(s, root->transform(), "Roll", P::Cylinder(0.8f, 1.4f), farm::Hay, {0, 0.8f, 0}, {0, 0, 90});
        P::Part(s, root->transform(), "Wrap", P::Cylinder(0.82f, 0.12f), farm::HayShade, {0, 0.8f, 0}, {0, 0, 90});
        P::SolidBox(*root, {0, 0.8f, 0}, {1.4f, 1.6f, 1.6f});
        return Finish(root);
    });
}

engine::Prefab ObstacleTemplates::Haystack() {
    return Make("Haystack", [](engine::Scene& s, engine::Transform* parent) {
        engine::GameObject* root;
        auto* settings = Root(s, parent, "Haystack", 20, root);
        settings->randomScale = true;
        settings->scaleFactorRange = {0.85f, 1.25f};
        P::Part(s, root->transform(), "Heap", P::Cone(1.3f, 2.0f), farm::Hay, {0, 1.0f, 0});
        P::Part(s, root->transform(), "Fork", P::Box({0.06f, 1.6f, 0.06f}), farm::DarkWood, {0.5f, 1.4f, 0.2f}, {0, 0, -25});
        // The capsule is narrower than the cone's foot, 1.0 against 1.3, and spans y from -0.2 to
        // 1.8, leaving the thin rim and the tip of the heap outside it.
        P::SolidCapsule(*root, {0, 0.8f, 0}, 1.0f, 2.0f);
        return Finish(root);
    });
}

engine::Prefab ObstacleTemplates::Crate() {
    return Make("Crate", [](engine::Scene& s, engine::Transform* parent) {
        engine::GameObject* root;
        auto* settings = Root(s, parent, "Crate", 20, root);
        settings->randomScale = true;
        settings->scaleFactorRange = {0.85f, 1.3f};
        engine::GameObject* body = P::Part(s, root->transform(), "Box", P::Box({1.2f, 1.2f, 1.2f}), farm::Wood, {0, 0.6f, 0});
        for (float y : {0.25f, 0.95f})
            P::Part(s, root->transform(), "Slat", P::Box({1.26f, 0.12f, 1.26f}), farm::DarkWood, {0, y, 0});
        // Just the box is offered for a change of material; the slats keep their dark wood
        // whatever paint it gets. The list includes the box's own starting colour.
        settings->rendererToRandomize = body->GetComponent<engine::Renderer>();
        settings->materials = {P::Paint(farm::Wood), P::Paint(farm::LightWood), P::Paint(farm::BarnRed)};
        P::SolidBox(*root, {0, 0.6f, 0}, {1.2f, 1.2f, 1.2f});
        return Finish(root);
    });
}

engine::Prefab ObstacleTemplates::Barrel() {
    return Make("Barrel", [](engine::Scene& s, engine::Transform* parent) {
        engine::GameObject* root;
        Root(s, parent, "Barrel", 20, root);
        P::Part(s, root->transform(), "Staves", P::Cylinder(0.55f, 1.3f), farm::Wood, {0, 0.65f, 0});
        for (float y : {0.3f, 1.0f})
            P::Part(s, root->transform(), "Hoop", P::Cylinder(0.57f, 0.08f), farm::Iron, {0, y, 0});
        // The lid is 0.04 thick around y = 1.31, from 1.29 to 1.33, so it shows above the staves,
        // which end at 1.3.
        P::Part(s, root->transform(), "Lid", P::Cylinder(0.5f, 0.04f), farm::LightWood, {0, 1.31f, 0});
        P::SolidCapsule(*root, {0, 0.65f, 0}, 0.55f, 1.3f);
        return Finish(root);
    });
}

engine::Prefab ObstacleTemplates::Fence() {
    return Make("Fence", [](engine::Scene& s, engine::Transform* parent) {
        engine::GameObject* root;
        Root(s, parent, "Fence", 20, root);
        for (float x : {-1.5f, 0.0f, 1.5f})
            P::Part(s, root->transform(), "Post", P::Box({0.18f, 1.2f, 0.18f}), farm::White, {x, 0.6f, 0});
        for (float y : {0.45f, 0.95f})
            P::Part(s, root->transform(), "Rail", P::Box({3.2f, 0.14f, 0.08f}), farm::White, {0, y, 0.1f});
        // Posts reach z = -0.09 at the back and rails z = 0.14 at the front. A box 0.3 deep
        // centred on 0.05 covers -0.10 to 0.20 and takes in both.
        P::SolidBox(*root, {0, 0.6f, 0.05f}, {3.2f, 1.2f, 0.3f});
        return Finish(root);
    });
}

engine::Prefab ObstacleTemplates::Rock() {
    return Make("Rock", [](engine::Scene& s, engine::Transform* parent) {
        engine::GameObject* root;
        auto* settings = Root(s, parent, "Rock", 20, root);
        settings->randomScale = true;
        settings->scaleFactorRange = {0.7f, 1.6f};
        engine::GameObject* stone = P::Part(s, root->transform(), "Stone", P::Sphere(0.7f), farm::Stone, {0, 0.35f, 0});
        // Squashes the stone alone; the pebble is its sibling and stays round. The radius of 0.7
        // becomes half-sizes of 0.98, 0.56 and 0.77, and the stone's underside sinks to y = -0.21.
        stone->transform()->SetLocalScale({1.4f, 0.8f, 1.1f});
        P::Part(s, root->transform(), "Pebble", P::Sphere(0.25f), farm::Stone, {0.8f, 0.12f, 0.3f});
        settings->rendererToRandomize = stone->GetComponent<engine::Renderer>();
        settings->materials = {P::Paint(farm::Stone), P::Paint(farm::MossStone)};
        P::SolidBox(*root, {0.1f, 0.3f, 0}, {2.1f, 0.6f, 1.5f});
        return Finish(root);
    });
}

engine::Prefab ObstacleTemplates::AppleTree() {
    return Make("AppleTree", [](engine::Scene& s, engine::Transform* parent) {
        engine::GameObject* root;
        auto* settings = Root(s, parent, "AppleTree", 20, root);
        settings->randomScale = true;
        settings->scaleFactorRange = {0.9f, 1.3f};
        P::Part(s, root->transform(), "Trunk", P::Cylinder(0.25f, 2.0f, 8), farm::Bark, {0, 1.0f, 0});
        engine::GameObject* crown = P::Part(s, root->transform(), "Crown", P::Sphere(1.4f), farm::Leaf, {0, 2.8f, 0});
        for (const Vector3& at : {Vector3(0.9f, 2.4f, 0.8f), Vector3(-1.0f, 2.9f, 0.4f), Vector3(0.2f, 2.2f, -1.1f)})
            P::Part(s, root->transform(), "Apple", P::Sphere(0.16f, 6, 4), farm::Apple, at);
        settings->rendererToRandomize = crown->GetComponent<engine::Renderer>();
        settings->materials = {P::Paint(farm::Leaf), P::Paint(farm::DeepLeaf)};
        // Solid up to y = 2.4 and 0.4 wide from the axis: this follows the trunk, and the crown's
        // spread of 1.4 has no collider of its own.
        P::SolidCapsule(*root, {0, 1.2f, 0}, 0.4f, 2.4f);
        return Finish(root);
    });
}

engine::Prefab ObstacleTemplates::PineTree() {
    return Make("PineTree", [](engine::Scene& s, engine::Transform* parent) {
        engine::GameObject* root;
        // The weight of 22 gives a pool of 3 x 22 = 66 instead of 60.
        auto* settings = Root(s, parent, "PineTree", 22, root);
        settings->isLargeObject = true;  // tall: kept further from the camera
        settings->randomScale = true;
        settings->scaleFactorRange = {1.0f, 1.6f};
        P::Part(s, root->transform(), "Trunk", P::Cylinder(0.35f, 1.6f, 8), farm::Bark, {0, 0.8f, 0});
        P::Part(s, root->transform(), "Lower", P::Cone(1.8f, 2.6f), farm::DeepLeaf, {0, 2.6f, 0});
        P::Part(s, root->transform(), "Upper", P::Cone(1.2f, 2.2f), farm::DeepLeaf, {0, 4.2f, 0});
        P::SolidCapsule(*root, {0, 1.5f, 0}, 0.6f, 3.0f);
        return Finish(root);
    });
}

engine::Prefab ObstacleTemplates::PicnicTable() {
    return Make("PicnicTable", [](engine::Scene& s, engine::Transform* parent) {
        engine::GameObject* root;
        Root(s, parent, "PicnicTable", 20, root);
        // Added before the legs are made, because the loop below records each leg in it.
        auto* legs = root->AddComponent<TableLegOccupancy>();
        P::Part(s, root->transform(), "Top", P::Box({2.6f, 0.12f, 1.3f}), farm::LightWood, {0, 0.92f, 0});
        P::Part(s, root->transform(), "Cloth", P::Box({1.0f, 0.02f, 1.32f}), farm::BarnRed, {0, 0.99f, 0});
        for (float x : {-1.1f, 1.1f})
            for (float z : {-0.5f, 0.5f}) {
                engine::GameObject* leg =
                    P::Part(s, root->transform(), "Leg", P::Box({0.12f, 0.86f, 0.12f}), farm::Wood, {x, 0.43f, z});
                // The collider sits on the leg itself, hence the zero centre: the leg's own offset
                // of 0.43 puts it between y = 0 and 0.86, right up to the underside of the top.
                // The space between the legs stays open.
                P::SolidBox(*leg, Vector3(0.0f), {0.12f, 0.86f, 0.12f});
                legs->legTransforms.push_back(leg->transform());
            }
        P::SolidBox(*root, {0, 0.92f, 0}, {2.6f, 0.12f, 1.3f});
        return Finish(root);
    });
}

engine::Prefab ObstacleTemplates::Pumpkin() {
    return Make("Pumpkin", [](engine::Scene& s, engine::Transform* parent) {
        engine::GameObject* root;
        auto* settings = Root(s, parent, "Pumpkin", 20, root);
        settings->randomScale = true;
        settings->scaleFactorRange = {0.8f, 1.5f};
        engine::GameObject* body = P::Part(s, root->transform(), "Gourd", P::Sphere(0.55f), farm::Pumpkin, {0, 0.45f, 0});
        // Flattens the sphere to about 0.47 above and below its centre, so its top lies near y =
        // 0.92. The stem starts lower than that, around 0.8, and therefore shows no gap.
        body->transform()->SetLocalScale({1.25f, 0.85f, 1.25f});
        P::Part(s, root->transform(), "Stem", P::Cylinder(0.07f, 0.3f, 6), farm::DeepLeaf, {0, 0.95f, 0}, {8, 0, 12});
        P::SolidCapsule(*root, {0, 0.45f, 0}, 0.65f, 0.9f);
        return Finish(root);
    });
}

}  // namespace game
