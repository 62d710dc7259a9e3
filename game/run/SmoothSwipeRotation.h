#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "game/ui/SteeringControls.h"

namespace game {

// Steers the rig about the vertical axis from horizontal drags (touch or mouse) or the gyroscope,
// smoothing the rig's yaw towards a target and leaning the egg model into the turn.
class SmoothSwipeRotation : public engine::Component, public SteeringControls {
public:
    static inline engine::Ref<SmoothSwipeRotation> Instance;
    static constexpr float kDegreesPerPixel = 0.07f;

    float maxRotationSpeed = 1.12f;
    float smoothTime = 0.33f;
    float gyroMultiplier = 2.0f;
    bool useGyro = false;
    bool useMouse = false;
    engine::Ref<engine::GameObject> eggModel;
    float eggRotationMultiplier = 1.0f;
    float eggSmoothTime = 0.1f;
    bool shouldRotateEggModel = true;
    float targetYRotation = 0.0f;
    float currentYVelocity = 0.0f;
    float initialYRotation = 0.0f;
    float eggModelYVelocity = 0.0f;
    bool gyroAvailable = false;
    float rotationSpeed = 180.0f;
    bool useSmoothRotation = true;
    std::optional<engine::Vector2> lastTouchPos;
    float minDelta = 1.0f;
    int direction = 0;
    float swipeScale = 1.0f;
    float directionSpeed = 0.0f;
    std::optional<engine::Vector2> lastMousePos;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

    void UseSwipe() override;
    void UseGyro() override;
    void UseGyro(bool shouldUseGyro) { useGyro = shouldUseGyro; }
    void ResetRotation();

    // One frame of a pointer (touch or left mouse button): the first frame of a press only records
    // the position; later frames turn the target by 0.07 degrees per pixel of horizontal movement.
    void ApplyPointer(bool pressed, const engine::Vector2& position, std::optional<engine::Vector2>& last);

private:
    void ApplyTouch();
    void ApplyMouse();
    void ApplyGyro(float dt);
    void SetUseGyroSaved(bool value);
};

}  // namespace game
