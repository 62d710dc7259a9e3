/*
 * Builds the scenery around the main menu from primitive parts and sets up what clears it away.
 * Each piece is an object placed relative to the anchor, and its parts use local positions with
 * the ground at y = 0. The controllers do not sit on the pieces but together on one separate
 * object, each pointing at its target, and the ObjectStateManager on that same object is what the
 * caller receives.
 */
#include "game/scene/MenuObjects.h"

#include "game/playfield/SingleObjectActiveController.h"
#include "game/playfield/SingleObjectScaleController.h"
#include "game/scene/FarmParts.h"

namespace game {

namespace {

using engine::Vector3;
using P = FarmParts;

}  // namespace

ObjectStateManager* MenuObjects::Build(engine::Scene& s, engine::Transform* parent, const Vector3& anchor) {
    engine::GameObject* menu = s.CreateGameObject("MenuObjects", parent);

    engine::GameObject* sign = P::Piece(s, menu->transform(), "WelcomeSign", anchor + Vector3(-4.5f, 0, 3.0f), 20);
    P::Part(s, sign->transform(), "Post", P::Box({0.2f, 2.0f, 0.2f}), farm::DarkWood, {0, 1.0f, 0});
    P::Part(s, sign->transform(), "Board", P::Box({2.4f, 1.0f, 0.12f}), farm::LightWood, {0, 1.9f, 0});
    // At 0.14 deep against the board's 0.12, the stripe stands out 0.01 on both faces, so the two
    // surfaces do not flicker into each other.
    P::Part(s, sign->transform(), "Stripe", P::Box({2.2f, 0.16f, 0.14f}), farm::BarnRed, {0, 2.2f, 0});

    engine::GameObject* windmill = P::Piece(s, menu->transform(), "Windmill", anchor + Vector3(5.5f, 0, 6.0f), -25);
    P::Part(s, windmill->transform(), "Tower", P::Cone(1.1f, 4.5f), farm::White, {0, 2.25f, 0});
    P::Part(s, windmill->transform(), "Cap", P::Cone(0.7f, 0.8f), farm::BarnRed, {0, 4.6f, 0});
    // Two bars crossing at their middles make four sails: the rolls come to 45 and 135 degrees, an
    // X.
    for (float roll : {0.0f, 90.0f})
        P::Part(s, windmill->transform(), "Blade", P::Box({3.6f, 0.3f, 0.05f}), farm::LightWood, {0, 3.9f, -0.75f}, {0, 0, roll + 45});

    engine::GameObject* nest = P::Piece(s, menu->transform(), "Nest", anchor + Vector3(2.0f, 0, -2.0f), 0);
    P::Part(s, nest->transform(), "Straw", P::Cylinder(1.1f, 0.35f, 14), farm::Hay, {0, 0.17f, 0});
    P::Part(s, nest->transform(), "Hollow", P::Cylinder(0.8f, 0.05f, 14), farm::HayShade, {0, 0.36f, 0});

    engine::GameObject* rooster = P::Piece(s, menu->transform(), "Weathervane", anchor + Vector3(-2.5f, 0, 8.0f), 70);
    P::Part(s, rooster->transform(), "Pole", P::Cylinder(0.06f, 3.0f, 6), farm::Iron, {0, 1.5f, 0});
    P::Part(s, rooster->transform(), "Rooster", P::Box({0.9f, 0.6f, 0.06f}), farm::Apple, {0, 3.2f, 0});
    P::Part(s, rooster->transform(), "Arrow", P::Box({1.4f, 0.06f, 0.06f}), farm::Iron, {0, 2.8f, 0});

    engine::GameObject* holder = s.CreateGameObject("ObjectStateManager", parent);
    // Targets are assigned before the ObjectStateManager is added below, so the controllers are
    // already complete when it joins them.
    for (engine::GameObject* target : {sign, windmill, nest}) {
        auto* scale = holder->AddComponent<SingleObjectScaleController>();
        scale->targetObject = target;
    }
    holder->AddComponent<SingleObjectActiveController>()->targetObject = rooster;
    return holder->AddComponent<ObjectStateManager>();
}

}  // namespace game
