#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Collider;
class Renderer;
}  // namespace engine

namespace game {

// A trigger box over a part of the scene: while the player's proximity box overlaps it, the
// listed renderers and colliders are on; when it leaves they go off. Enter and exit are not
// counted, so with two qualifying colliders the first to leave switches the group off.
class ShadowTrigger : public engine::Component {
public:
    std::vector<engine::Ref<engine::Renderer>> renderers;  // empty entries are skipped
    std::vector<engine::Ref<engine::Collider>> colliders;
    engine::LayerMask shadowLayerMask;  // the layers whose colliders count as the player

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool IsPlayer(const engine::Collider& other) const;
    void SetGroup(bool on);
    void SetShadows(bool enabled);
};

}  // namespace game
