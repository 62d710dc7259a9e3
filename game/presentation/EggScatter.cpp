/*
 * Waits on a delayed call by name, then spawns one piece per prefab at a random point and rotation
 * and pushes it away from the centre.
 */
#include "game/presentation/EggScatter.h"

#include <array>

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"

namespace game {

std::span<const engine::Invokable> EggScatter::Invokables() const {
    static const std::array<engine::Invokable, 1> list{ENGINE_INVOKABLE(EggScatter, TriggerScatter)};
    return list;
}

// The name must match an entry in the invokable list above.
void EggScatter::Start() { Invoke("TriggerScatter", 2.0f); }

void EggScatter::TriggerScatter() {
    engine::GameObject* centerObject = scatterCenter.get();
    if (!centerObject) return;
    const engine::Transform* center = centerObject->transform();
    for (const engine::Prefab& prefab : eggShellPrefabs) {
        const engine::Vector3 c = center->position();
        const engine::Vector3 at = c + engine::Random::insideUnitSphere() * scatterRadius;
        engine::GameObject* piece = scene()->Instantiate(prefab, at, engine::Random::rotationUniform());
        if (!piece) continue;
        // The blast has the same radius as the spawn sphere, so no piece starts beyond it; one
        // without a body gets no push.
        if (auto* body = piece->GetComponent<engine::Rigidbody>())
            body->AddExplosionForce(scatterForce, c, scatterRadius, 0.0f, engine::ForceMode::Force);
    }
}

}  // namespace game
