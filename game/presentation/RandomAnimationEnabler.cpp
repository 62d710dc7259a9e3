/*
 * Looks up an animator once in Awake and switches the component off when there is none; OnEnable
 * then relies on that cached reference.
 */
#include "game/presentation/RandomAnimationEnabler.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"

namespace game {

void RandomAnimationEnabler::Awake() {
    animator = GetComponentInChildren<engine::Animator>();
    if (!animator) SetEnabled(false);
}

void RandomAnimationEnabler::OnEnable() {
    if (!animator) return;
    // The choice is written before the trigger, so the transition it starts reads the new value.
    animator->SetInteger("RandomChoice", engine::Random::Range(2, 4));
    animator->SetTrigger("RandomizeTrigger");
}

}  // namespace game
