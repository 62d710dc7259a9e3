#pragma once
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace game {

// The menu camera on a sphere around a focus point: turned by sideways drags, turning slowly by
// itself when idle, gliding back to its start pose at a run's start, a top view during the run,
// and a descent back to its height afterwards.
class CircularCameraMovement : public engine::Component {
public:
    static inline engine::Ref<CircularCameraMovement> Instance;
    static constexpr float kTopViewAngle = 1.569051f;  // 89.9 degrees

    engine::Ref<engine::GameObject> target;
    float radius = 55.0f;
    float dragSpeed = 0.005f;
    float transitionDuration = 2.0f;
    float returnDuration = 0.5f;
    float idleActivationDelay = 5.0f;
    float idleRotationSpeed = 0.001f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void MoveToInitialTransform();
    void SetToTopView();
    void StartTransition();
    void ForceIdleRotation();

    float horizontalAngleRadians() const { return horizontalAngle; }
    float verticalAngleRadians() const { return verticalAngle; }
    bool isDraggingEnabled() const { return draggingEnabled; }

private:
    void Place();
    // The primary touch's movement since the last frame while it is pressed.
    bool ReadDrag(engine::Vector2& movement) const;
    engine::Routine Descend();
    engine::Routine Return();

    float horizontalAngle = 0.0f;
    float verticalAngle = 0.0f;
    float cachedVerticalAngle = 0.0f;
    bool draggingEnabled = true;
    float initialHorizontalAngle = 0.0f;
    float initialVerticalAngle = 0.0f;
    float lastInputTime = 0.0f;
    bool inert = false;
};

}  // namespace game
