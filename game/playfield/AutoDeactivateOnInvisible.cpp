/*
 * Lists the object with the parent's manager while it is still active, then switches it off,
 * manager or not.
 */
#include "game/playfield/AutoDeactivateOnInvisible.h"

#include "game/playfield/ChildReactivationManager.h"

namespace game {

void AutoDeactivateOnInvisible::OnEnable() {
    if (engine::Transform* parent = transform()->parent())
        if (auto* manager = parent->gameObject()->GetComponent<ChildReactivationManager>())
            manager->RegisterDeactivatedChild(gameObject());
    gameObject()->SetActive(false);
}

}  // namespace game
