#include "game/presentation/BeatAnimationTrigger.h"

#include "engine/anim/Animator.h"

namespace game {

void BeatAnimationTrigger::Awake() { animator = GetComponent<engine::Animator>(); }

void BeatAnimationTrigger::OnEnable() {
    engine::Ref<BeatAnimationTrigger> self(this);
    beat_.Subscribe([self] {
        if (self) self->OnBeat();
    });
}

void BeatAnimationTrigger::OnDisable() { beat_.Unsubscribe(); }

void BeatAnimationTrigger::OnBeat() {
    if (animator) animator->SetTrigger("BeatTrigger");
}

}  // namespace game
