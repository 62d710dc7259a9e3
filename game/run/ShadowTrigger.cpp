#include "game/run/ShadowTrigger.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "game/base/CustomLogger.h"

namespace game {

void ShadowTrigger::Awake() {
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetIsTrigger(true);
    else CustomLogger::Log("ShadowTrigger", "No BoxCollider on " + name() + "; the zone never sees the player.");
}

bool ShadowTrigger::IsPlayer(const engine::Collider& other) const {
    return shadowLayerMask.Contains(other.gameObject()->layer()) && other.CompareTag("Player");
}

void ShadowTrigger::OnTriggerEnter(engine::Collider& other) {
    if (IsPlayer(other)) SetGroup(true);
}

void ShadowTrigger::OnTriggerExit(engine::Collider& other) {
    if (IsPlayer(other)) SetGroup(false);
}

void ShadowTrigger::SetGroup(bool on) {
    for (const auto& r : renderers)
        if (engine::Renderer* renderer = r.get()) renderer->SetEnabled(on);
    for (const auto& c : colliders)
        if (engine::Collider* collider = c.get()) collider->SetEnabled(on);
}

// Kept for scenes that switch the zone's shadows; nothing in the game calls it.
void ShadowTrigger::SetShadows(bool enabled) {
    for (const auto& r : renderers)
        if (engine::Renderer* renderer = r.get())
            renderer->shadowCastingMode = enabled ? engine::ShadowCastingMode::On : engine::ShadowCastingMode::Off;
}

}  // namespace game
