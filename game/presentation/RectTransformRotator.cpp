/*
 * Turns the target a little each frame on scaled time. A missing target or a zero-length axis
 * leaves the rotation as it is.
 */
#include "game/presentation/RectTransformRotator.h"

#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/ui/RectTransform.h"

namespace game {

void RectTransformRotator::Update() {
    engine::RectTransform* target = targetRectTransform.get();
    if (!target) return;
    const float length = glm::length(rotationAxis);
    if (length <= 0.0f) return;
    engine::Transform* t = target->transform();
    const engine::Quaternion turn =
        engine::Quat::AngleAxis(rotationSpeed * engine::Time::deltaTime(), rotationAxis / length);
    // Multiplying on the right turns about the element's own axis; normalizing stops rounding
    // errors from building up.
    t->SetLocalRotation(glm::normalize(t->localRotation() * turn));
}

}  // namespace game
