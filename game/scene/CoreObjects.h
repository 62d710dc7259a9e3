#pragma once
#include "engine/core/Scene.h"
#include "game/scene/RunScene.h"

namespace game {

class FPSCounter;
class FrameRateSetter;
class SwipeTutorialManager;

struct CoreObjectRefs {
    SwipeTutorialManager* tutorial = nullptr;
    FrameRateSetter* frameRate = nullptr;
    FPSCounter* fps = nullptr;
    engine::GameObject* startingObject = nullptr;
};

// The run's remaining core objects: the swipe hints with their canvas (a wiggling finger between
// two arrows, a pointer over the object the second hint grows) and translated texts, the
// frame-rate set-up, the starting object that the run reactivates at play-again, and the
// diagnostics of testing builds (frame-time display, font check). Call it after the run, the
// field and the localisation are built.
class CoreObjects {
public:
    static CoreObjectRefs Build(engine::Scene& scene, engine::Transform* managers, const RunScene::Refs& run);

    // The second hint's object: a marker cone, small, as the hint grows it 21 times.
    static engine::Prefab TutorialObject();
};

}  // namespace game
