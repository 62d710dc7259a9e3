#pragma once
#include "engine/core/Component.h"
#include "game/presentation/BeatSubscription.h"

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

    BeatSubscription beat_;
};

}  // namespace game
