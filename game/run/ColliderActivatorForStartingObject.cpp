/*
 * Turns the object's mesh collider off at Start and on again through a delayed call made by name,
 * so the string given to Invoke has to match an entry in Invokables.
 */
#include "game/run/ColliderActivatorForStartingObject.h"

#include "engine/physics/MeshCollider.h"
#include "game/base/CustomLogger.h"

namespace game {

namespace {
constexpr float kColliderDelay = 4.0f;
}

std::span<const engine::Invokable> ColliderActivatorForStartingObject::Invokables() const {
    static const engine::Invokable list[] = {ENGINE_INVOKABLE(ColliderActivatorForStartingObject, EnableCollider)};
    return list;
}

void ColliderActivatorForStartingObject::Start() {
    meshCollider = GetComponent<engine::MeshCollider>();
    if (!meshCollider) {
        CustomLogger::Log("ColliderActivatorForStartingObject", "MeshCollider not found on " + name());
        return;
    }
    meshCollider->SetEnabled(false);
    Invoke("EnableCollider", kColliderDelay);
}

void ColliderActivatorForStartingObject::EnableCollider() {
    if (meshCollider) meshCollider->SetEnabled(true);
}

// Deactivates the whole object, not just its collider, so something else has to activate it again.
void ColliderActivatorForStartingObject::OnBecameInvisible() { gameObject()->SetActive(false); }

}  // namespace game
