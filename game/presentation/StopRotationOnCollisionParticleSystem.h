#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/particles/Particle.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// The particles of its system stop spinning when the first of them hits something; after that
// the component is switched off.
class StopRotationOnCollisionParticleSystem : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> ps;
    std::vector<engine::Particle> particles;

    void Start() override;
    void OnParticleCollision(engine::GameObject& other) override;
};

}  // namespace game
