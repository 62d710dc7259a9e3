#pragma once
#include "engine/core/Component.h"

namespace game {

// Shrinks one menu object to nothing over scaleDuration seconds of scaled time and snaps it back
// to the scale it had when the scene started.
class SingleObjectScaleController : public engine::Component {
public:
    // The object whose transform is scaled.
    engine::Ref<engine::GameObject> targetObject;
    engine::Vector3 originalScale{1.0f};
    float scaleDuration = 0.5f;
    bool scaleX = true;
    bool scaleY = true;
    bool scaleZ = true;

    void Start() override;

    void ScaleToZero();
    void RestoreScale();
    engine::Routine AnimateScaleToZero();
};

}  // namespace game
