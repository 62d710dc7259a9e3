/*
 * Runs the camera from LateUpdate in stages. Once gameStarted is set, a coroutine glides to the
 * chase pose and records the offset to the rig; after that each frame eases toward that offset.
 * While followPlayer is off, LateUpdate runs the death view instead. Both transition flags must be
 * cleared before another glide can start.
 */
#include "game/presentation/CameraFollow.h"

#include <cmath>

#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "game/base/CustomLogger.h"

namespace game {

using engine::Mathf::Clamp01;
using engine::Mathf::Deg2Rad;

void CameraFollow::Awake() {
    if (!engine::ClaimSingletonIfEmpty(Instance, this)) return;
    initialPosition = transform()->position();
    initialRotation = transform()->rotation();
}

void CameraFollow::SetDeathLookTarget(engine::Transform* t) {
    deathLookAtTarget = t ? t->gameObject() : nullptr;
}

void CameraFollow::ResetInitialTransition() {
    initialTransitionComplete = false;
    transitionStarted = false;
}

// Leaves the transition flags alone: if the glide had completed, the next follow step pulls the
// camera back to the rig unless ResetInitialTransition is called too.
void CameraFollow::ResetToInitialTransform() { transform()->SetPositionAndRotation(initialPosition, initialRotation); }

void CameraFollow::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    if (!followPlayer) {
        DeathViewStep(dt);
        return;
    }
    if (initialTransitionComplete) {
        FollowStep(dt);
        return;
    }
    if (gameStarted && !transitionStarted) StartCoroutine(StartTransitionRoutine());
}

engine::Routine CameraFollow::StartTransitionRoutine() {
    // Set before the player check, so a missing player is logged once and not on every frame.
    transitionStarted = true;
    float elapsed = 0.0f;
    engine::Transform* cam = transform();
    if (!player) {
        CustomLogger::Log("CameraFollow", "Player not assigned; the camera cannot follow.");
        co_return;
    }
    const engine::Vector3 start = cam->position();
    const engine::Quaternion startRotation = cam->rotation();
    engine::Transform* rig = player->transform();
    const engine::Vector3 p = rig->position();
    const engine::Vector3 f = rig->forward();
    const float d = initialTransitionDistance, a = initialTransitionAngle * Deg2Rad;
    // Distance and angle describe a slope behind the rig: with 20 and 45 degrees, a level rig gets
    // the camera about 14.1 behind and 14.1 above it.
    const engine::Vector3 target = p - f * (d * std::cos(a)) + engine::kVectorUp * (d * std::sin(a));
    const engine::Quaternion targetRotation = engine::Quat::LookRotation(p - target);

    while (elapsed < initialTransitionDuration) {
        const float t = elapsed / initialTransitionDuration;
        cam->SetPositionAndRotation(start + (target - start) * Clamp01(t),
                                    engine::Quat::Slerp(startRotation, targetRotation, t));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The loop ends before t reaches 1, so the exact pose is set here; a duration of zero jumps
    // straight to it.
    cam->SetPositionAndRotation(target, targetRotation);
    initialTransitionComplete = true;
    // The rig moved on during the glide: the offset is taken against where it is now.
    if (player) {
        const engine::Quaternion yaw = engine::Quat::Euler(0.0f, player->transform()->eulerAngles().y, 0.0f);
        // Undoing the yaw turns the world offset into one relative to the rig's heading, which
        // FollowStep rotates back so the camera stays behind when the rig turns.
        initialOffsetLocal = glm::inverse(yaw) * (cam->position() - player->transform()->position());
    }
}

void CameraFollow::FollowStep(float dt) {
    if (!player) return;
    engine::Transform* cam = transform();
    engine::Transform* rig = player->transform();
    const engine::Vector3 rigPos = rig->position();
    const engine::Vector3 desired = rigPos + rig->rotation() * initialOffsetLocal;
    // The share of the remaining way covered in this frame: 24 at 1/60 s gives 0.4. The clamp
    // keeps a long frame from overshooting.
    const float k = Clamp01(followSmoothSpeed * dt);
    const engine::Vector3 current = cam->position();
    const engine::Vector3 next = current + (desired - current) * k;
    const engine::Quaternion look = engine::Quat::LookRotation(rigPos - next);
    cam->SetPositionAndRotation(next, engine::Quat::Slerp(cam->rotation(), look, k));
}

void CameraFollow::DeathViewStep(float dt) {
    if (!deathLookAtTarget) return;
    engine::Transform* cam = transform();
    const engine::Vector3 euler = cam->eulerAngles();
    const float d = engine::Mathf::DeltaAngle(euler.x, deathViewAngle);
    // Within 0.1 degrees of the wanted pitch the view counts as arrived and the camera is left
    // where it is.
    if (std::fabs(d) < 0.1f) return;

    const engine::Vector3 g = deathLookAtTarget->transform()->position();
    const float a = deathViewAngle * Deg2Rad;
    const engine::Quaternion yaw = engine::Quat::Euler(0.0f, euler.y, 0.0f);
    // The goal lies behind the look target along the camera's own heading. At 90 degrees the
    // cosine is practically 0, which puts it 11.5 straight above.
    const engine::Vector3 q = g + yaw * engine::Vector3(0, 0, -1) * (deathDistance * std::cos(a)) +
                              engine::Vector3(0, 1, 0) * (deathDistance * std::sin(a));
    const float k = Clamp01(transitionSpeedDeathView * dt);
    const engine::Vector3 current = cam->position();
    const engine::Vector3 next = current + (q - current) * k;
    cam->SetPosition(next);

    const float pitch = engine::Quat::ToEuler(engine::Quat::LookRotation(g - next)).x;
    // Only the pitch comes from the look direction. The heading is kept, since it becomes
    // ill-defined when looking almost straight down and the picture could spin.
    const engine::Quaternion target = engine::Quat::Euler(pitch, euler.y, euler.z);
    cam->SetRotation(engine::Quat::Slerp(cam->rotation(), target, Clamp01(rotationSpeedDeathView * dt)));
}

}  // namespace game
