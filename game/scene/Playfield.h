#pragma once
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/playfield/AttachAutoDeactivateToChildren.h"
#include "game/playfield/ChildReactivationManager.h"
#include "game/playfield/GridManager.h"
#include "game/playfield/ObjectStateManager.h"
#include "game/playfield/ObstacleManager.h"
#include "game/playfield/ScorePowerupSpawner.h"
#include "game/scene/PickupTemplates.h"

namespace game {

// What the run loop and the other parts of the scene wire to.
struct PlayfieldRefs {
    engine::Ref<GridManager> grid;
    engine::Ref<ObstacleManager> obstacleManager;
    engine::Ref<ScorePowerupSpawner> scorePowerupSpawner;
    engine::Ref<ObjectStateManager> objectStateManager;
    engine::Ref<AttachAutoDeactivateToChildren> startingObjects;
    engine::Ref<ChildReactivationManager> childReactivationManager;
};

struct PlayfieldOptions {
    // The gameplay camera whose footprint the obstacles and pick-ups fill.
    engine::Camera* gameplayCamera = nullptr;
    // Where the menu pieces stand around.
    engine::Vector3 menuAnchor{0.0f, 0.0f, -14.0f};
    // Adds the run loop's scoring trigger to each yolk pick-up.
    PickupTemplates::ScoreHook addTriggerScore;
};

// Builds the play field into the scene: the grid, the obstacle field with the farmyard templates,
// the yolk spawner, the menu pieces with their controllers and the starting objects with their
// hide and reactivation components.
void BuildPlayfield(engine::Scene& scene, const PlayfieldOptions& options, PlayfieldRefs& refs);

}  // namespace game
