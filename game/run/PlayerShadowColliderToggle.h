#pragma once
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class BoxCollider;
}

namespace game {

// The player's proximity box: no size while the menu shows, its authored size during a run.
class PlayerShadowColliderToggle : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Vector3 originalCenter{0.0f};
    engine::Vector3 originalSize{0.0f};

    void Awake() override;
    void DisableCollider();
    void RestoreCollider();
};

}  // namespace game
