/*
 * Copies the target's state in the hierarchy to its direct children each late update; an unset
 * target hides them.
 */
#include "game/ui/ShowWithObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void ShowWithObject::LateUpdate() {
    const bool shown = target && target->activeInHierarchy();
    engine::Transform* own = transform();
    // Its own object stays active, since switching that off would stop this very check.
    for (int i = 0; i < own->childCount(); ++i) {
        engine::GameObject* child = own->GetChild(i)->gameObject();
        if (child->activeSelf() != shown) child->SetActive(shown);
    }
}

}  // namespace game
