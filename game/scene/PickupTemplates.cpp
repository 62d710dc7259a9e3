/*
 * Builds the yolk pick-up from two drawn parts and a trigger sphere on the root, then passes the
 * finished object to the optional scoring hook, which the prefab keeps its own copy of.
 */
#include "game/scene/PickupTemplates.h"

#include "game/scene/FarmParts.h"

namespace game {

engine::Prefab PickupTemplates::Yolk(ScoreHook addTriggerScore) {
    return engine::Prefab("Yolk", [hook = std::move(addTriggerScore)](engine::Scene& s, engine::Transform* parent) {
        engine::GameObject* root = s.CreateGameObject("Yolk", parent);
        FarmParts::Part(s, root->transform(), "White", FarmParts::Cylinder(0.7f, 0.08f, 14), farm::White, {0, 0.04f, 0});
        engine::GameObject* yolk =
            FarmParts::Part(s, root->transform(), "Yolk", FarmParts::Sphere(0.34f), farm::Yolk, {0.1f, 0.16f, -0.05f});
        yolk->transform()->SetLocalScale({1.0f, 0.6f, 1.0f});
        FarmParts::TriggerSphere(*root, {0, 0.5f, 0}, 0.7f);
        root->SetLayerRecursively(FarmParts::kPickupLayer);
        // Calling an empty std::function throws, so a missing hook is skipped.
        if (hook) hook(*root);
        return root;
    });
}

}  // namespace game
