#pragma once
#include <span>

#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// Plays the particle system on its object 0.5 s after each enable and every 2 s after that.
class ParticleRepeater : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> particleSystemToPlay;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void PlayParticle();

    std::span<const engine::Invokable> Invokables() const override;
};

}  // namespace game
