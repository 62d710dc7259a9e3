#pragma once
#include <span>

#include "engine/core/Component.h"

namespace engine {
class MeshCollider;
}

namespace game {

// On the starting object: its mesh collider stays off for the first 4 s of scaled time after the
// scene starts, and the object hides once no camera sees it (play-again shows it again).
class ColliderActivatorForStartingObject : public engine::Component {
public:
    engine::Ref<engine::MeshCollider> meshCollider;

    void Start() override;
    void OnBecameInvisible() override;
    std::span<const engine::Invokable> Invokables() const override;

    // Reached by name.
    void EnableCollider();
};

}  // namespace game
