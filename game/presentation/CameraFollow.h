#pragma once
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace game {

// The game camera during a run: a half-second glide to a chase pose behind the rig, then a smooth
// follow in the rig's frame; at the run's end a death view that pitches down over a look target.
class CameraFollow : public engine::Component {
public:
    static inline engine::Ref<CameraFollow> Instance;

    engine::Ref<engine::GameObject> player;  // the rig
    engine::Ref<engine::GameObject> deathLookAtTarget;
    float deathDistance = 11.5f;
    float deathViewAngle = 90.0f;
    float transitionSpeedDeathView = 3.0f;
    float rotationSpeedDeathView = 20.0f;
    float followSmoothSpeed = 24.0f;
    float initialTransitionDuration = 0.5f;
    float initialTransitionDistance = 20.0f;
    float initialTransitionAngle = 45.0f;
    engine::Vector3 initialOffsetLocal{0.0f};
    bool followPlayer = true;
    bool gameStarted = false;
    bool initialTransitionComplete = false;
    bool transitionStarted = false;
    engine::Vector3 initialPosition{0.0f};
    engine::Quaternion initialRotation{1, 0, 0, 0};

    void Awake() override;
    void LateUpdate() override;

    void SetGameStarted(bool value) { gameStarted = value; }
    void OnGameStarted() { gameStarted = true; }
    void SetFollowPlayer(bool value) { followPlayer = value; }
    void OnPlayerDeath() { followPlayer = false; }
    void SetDeathViewAngle(float angle) { deathViewAngle = angle; }
    void SetDeathLookTarget(engine::Transform* t);
    void ResetInitialTransition();
    void ResetToInitialTransform();

private:
    engine::Routine StartTransitionRoutine();
    void FollowStep(float dt);
    void DeathViewStep(float dt);
};

}  // namespace game
