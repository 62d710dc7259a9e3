#include "game/run/PlayerShadowColliderToggle.h"

#include "engine/physics/BoxCollider.h"

namespace game {

void PlayerShadowColliderToggle::Awake() {
    boxCollider = GetComponent<engine::BoxCollider>();
    if (boxCollider) {
        originalCenter = boxCollider->center();
        originalSize = boxCollider->size();
    }
    DisableCollider();
}

void PlayerShadowColliderToggle::DisableCollider() {
    if (!boxCollider) return;
    boxCollider->SetCenter(engine::Vector3(0.0f));
    boxCollider->SetSize(engine::Vector3(0.0f));
}

void PlayerShadowColliderToggle::RestoreCollider() {
    if (!boxCollider) return;
    boxCollider->SetCenter(originalCenter);
    boxCollider->SetSize(originalSize);
}

}  // namespace game
