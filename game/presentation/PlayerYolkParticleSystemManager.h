#pragma once
#include "engine/core/Component.h"

namespace game {

// The pick-up effect. The particles and the sound come with the effects work; it counts the plays.
class PlayerYolkParticleSystemManager : public engine::Component {
public:
    static inline engine::Ref<PlayerYolkParticleSystemManager> Instance;

    int playCount = 0;

    void Awake() override;
    void PlayScoreEffect() { ++playCount; }
};

}  // namespace game
