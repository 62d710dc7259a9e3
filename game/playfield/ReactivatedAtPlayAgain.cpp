/*
 * Hands the object to its parent's ChildReactivationManager whenever it is disabled; without a
 * live parent or that manager, nothing is listed.
 */
#include "game/playfield/ReactivatedAtPlayAgain.h"

#include "game/playfield/ChildReactivationManager.h"

namespace game {

void ReactivatedAtPlayAgain::OnDisable() {
    engine::Transform* parent = transform()->parent();
    if (!parent || !parent->gameObject()->IsAlive()) return;
    if (auto* manager = parent->gameObject()->GetComponent<ChildReactivationManager>())
        manager->RegisterDeactivatedChild(gameObject());
}

}  // namespace game
