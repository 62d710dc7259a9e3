/*
 * Looks up the animator once in Awake and turns each metronome beat into an animator trigger for
 * as long as the component is enabled.
 */
#include "game/presentation/BeatAnimationTrigger.h"

#include "engine/anim/Animator.h"
#include "game/presentation/MetronomeManager.h"

namespace game {

void BeatAnimationTrigger::Awake() { animator = GetComponent<engine::Animator>(); }

void BeatAnimationTrigger::OnEnable() {
    // Without a metronome there is no beat to follow.
    MetronomeManager* metronome = MetronomeManager::Instance.get();
    // The metronome is not looked for again until the next enable, so it has to exist by then.
    if (!metronome) return;
    beat_ = metronome->OnBeat.Subscribe([self = engine::Ref<BeatAnimationTrigger>(this)] {
        if (self) self->OnBeat();
    });
}

void BeatAnimationTrigger::OnDisable() { beat_.Reset(); }

void BeatAnimationTrigger::OnBeat() {
    if (animator) animator->SetTrigger("BeatTrigger");
}

}  // namespace game
