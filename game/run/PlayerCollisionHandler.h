#pragma once
#include "engine/core/Component.h"

namespace engine {
class Animator;
class MeshRenderer;
}  // namespace engine

namespace game {

class PlaneMovement;
class SmoothSwipeRotation;

// On the egg's collider: the first collision of a run ends it.
class PlayerCollisionHandler : public engine::Component {
public:
    engine::Ref<SmoothSwipeRotation> swipeScript;
    engine::Ref<PlaneMovement> planeMovement;
    engine::Ref<engine::GameObject> playerBasePos;
    bool hasCollided = false;
    engine::Ref<engine::Animator> collisionAnimator;
    engine::Ref<engine::MeshRenderer> meshRenderer;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void ResetCollisionState() { hasCollided = false; }
};

}  // namespace game
