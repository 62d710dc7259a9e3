/*
 * The scaler is looked up on the direct parent of the touching collider, and the zone switches
 * itself off even when none is found there.
 */
#include "game/run/TriggerScaler.h"

#include "engine/physics/Collider.h"
#include "game/run/PlayerScaler.h"

namespace game {

void TriggerScaler::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    engine::Transform* parent = other.transform()->parent();
    if (PlayerScaler* scaler = parent ? parent->gameObject()->GetComponent<PlayerScaler>() : nullptr) {
        if (increaseSize) scaler->IncreaseScale(scaleAmount);
        else scaler->DecreaseScale(scaleAmount);
    }
    gameObject()->SetActive(false);
}

}  // namespace game
