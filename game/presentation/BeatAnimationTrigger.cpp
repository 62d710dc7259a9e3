#include "game/presentation/BeatAnimationTrigger.h"

#include "engine/anim/Animator.h"
#include "game/presentation/MetronomeManager.h"

namespace game {

void BeatAnimationTrigger::Awake() { animator = GetComponent<engine::Animator>(); }

void BeatAnimationTrigger::OnEnable() {
    MetronomeManager* metronome = MetronomeManager::Instance.get();
    if (!metronome) return;
    engine::Ref<BeatAnimationTrigger> self(this);
    token_ = metronome->OnBeat.Subscribe([self] {
        if (self) self->OnBeat();
    });
    subscribedTo_ = metronome;
}

void BeatAnimationTrigger::OnDisable() {
    if (MetronomeManager* metronome = subscribedTo_.get()) metronome->OnBeat.Unsubscribe(token_);
    subscribedTo_.reset();
}

void BeatAnimationTrigger::OnBeat() {
    if (animator) animator->SetTrigger("BeatTrigger");
}

}  // namespace game
