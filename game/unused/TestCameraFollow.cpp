/*
 * Places its object afresh each LateUpdate from the player's position and yaw, without smoothing;
 * with no player it stays put.
 */
#include "game/unused/TestCameraFollow.h"

#include <cmath>

#include "engine/core/Singleton.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"

namespace game {

void TestCameraFollow::Awake() { engine::ClaimSingletonIfEmpty(Instance, this); }

void TestCameraFollow::LateUpdate() {
    if (!player) return;
    engine::Transform* target = player->transform();
    const float pitch = pitchAngle * engine::Mathf::Deg2Rad;
    // At distance 37 and pitch 45 this is about 26.2 up and 26.2 back.
    const engine::Vector3 offset(0.0f, followDistance * std::sin(pitch), -followDistance * std::cos(pitch));
    const engine::Quaternion yaw = engine::Quat::Euler(0.0f, target->eulerAngles().y, 0.0f);
    transform()->SetPosition(target->position() + yaw * offset);
    transform()->LookAt(target->position());
}

}  // namespace game
