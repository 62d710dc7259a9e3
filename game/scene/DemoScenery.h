#pragma once
#include "engine/core/Scene.h"

namespace game {

// A lit piece of ground with a few coloured shapes, a sun and a camera tagged "MainCamera", so
// the program shows a picture before the authored menu scene stands. The positions below are
// what the screenshot test expects to see.
struct DemoScenery {
    static constexpr float kCameraHeight = 8.0f;
    static constexpr float kCameraBack = -12.0f;
    static constexpr float kCameraPitch = 24.0f;

    static void Add(engine::Scene& scene);
    // Only the demo: what `eggfield --scene demo` shows.
    static void Build(engine::Scene& scene);
};

}  // namespace game
