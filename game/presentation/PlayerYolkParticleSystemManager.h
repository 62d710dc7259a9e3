#pragma once
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace game {

// The yolk pick-up effect: the particle burst on its own object and the pick-up sound.
class PlayerYolkParticleSystemManager : public engine::Component {
public:
    static inline engine::Ref<PlayerYolkParticleSystemManager> Instance;

    engine::Ref<engine::ParticleSystem> scorePickupEffect;
    engine::Ref<engine::AudioSource> pickupEffectAudioSource;
    // Pick-ups played so far (read by the run's tests).
    int playCount = 0;

    void Awake() override;
    void Start() override;
    void PlayScoreEffect();
};

}  // namespace game
