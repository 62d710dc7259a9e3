#pragma once
#include "engine/core/Scene.h"
#include "game/scene/RunScene.h"

namespace game {

// The effects of the game scene: the yolk burst on the egg, the shell scatter of the crash, the
// obstacle fading on the game camera, the decorations that move about the menu, and the pause
// caption that pulses through the pause. Call it after the run and the field are built.
class EffectObjects {
public:
    static constexpr int kEffectsLayer = 12;
    static constexpr const char* kEffectsLayerName = "Effects";

    static void Build(engine::Scene& scene, const RunScene::Refs& run);

    // One shell piece thrown by the scatter: a rigid shard that removes itself after a while.
    static engine::Prefab ShellPiece(int variant);
};

}  // namespace game
