#pragma once
#include "engine/core/Scene.h"
#include "game/scene/Playfield.h"
#include "game/scene/RunScene.h"

namespace game {

// What the game adds to the field: patches on the first stretch that grow or shrink the egg.
// Landmarks along the first stretch of a run (a barn, a silo, a windmill): drawn and solid only
// while the player's proximity box reaches their zone, which reaches well beyond them so that they
// stand before the follow camera sees them. And the rig's visibility box, which hides obstacles
// once they have fallen behind the view and shows them again when they come back into it.
// Call after the run and the field are built.
class FieldScenery {
public:
    static constexpr int kVisibilityLayer = 13;
    static constexpr const char* kVisibilityLayerName = "VisibilityBox";

    static void Build(engine::Scene& scene, const RunScene::Refs& run, const PlayfieldRefs& field);
};

}  // namespace game
