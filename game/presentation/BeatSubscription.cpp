/*
 * Keeps at most one handler on the beat: subscribing drops the previous one first, and the token
 * is handed back only to the metronome that issued it.
 */
#include "game/presentation/BeatSubscription.h"

#include "game/presentation/MetronomeManager.h"

namespace game {

void BeatSubscription::Subscribe(std::function<void()> handler) {
    Unsubscribe();
    MetronomeManager* metronome = MetronomeManager::Instance.get();
    if (!metronome) return;
    token_ = metronome->OnBeat.Subscribe(std::move(handler));
    metronome_ = metronome;
}

void BeatSubscription::Unsubscribe() {
    if (MetronomeManager* metronome = metronome_.get()) metronome->OnBeat.Unsubscribe(token_);
    metronome_.reset();
}

}  // namespace game
