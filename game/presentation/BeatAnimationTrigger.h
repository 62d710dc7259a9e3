#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
}

namespace game {

// Fires the animator trigger "BeatTrigger" on every beat while enabled.
class BeatAnimationTrigger : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBeat();

    engine::Subscription beat_;  // the metronome's beat while enabled
};

}  // namespace game
