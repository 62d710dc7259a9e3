/*
 * Keeps the playing track in step with the current state. A request to go from menu to gameplay
 * subscribes to the metronome's next beat and returns; the other switches happen at once. Both
 * ways end in the same method, which stops the old track, starts the new one and records the
 * state.
 */
#include "game/presentation/MusicTransitionManager.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Singleton.h"
#include "game/presentation/MetronomeManager.h"

namespace game {

namespace {

void StopIfPlaying(engine::AudioSource* source) {
    if (source && source->isPlaying()) source->Stop();
}

void PlayFromStart(engine::AudioSource* source, bool loop) {
    if (!source) return;
    source->loop = loop;
    source->Play();
}

}  // namespace

void MusicTransitionManager::Awake() { engine::ClaimSingleton(Instance, this); }

void MusicTransitionManager::Start() {
    currentState = MusicState::Menu;
    for (engine::AudioSource* source : {menuSource.get(), gameplaySource.get(), gameoverSource.get()})
        if (source) source->Stop();
    PlayFromStart(menuSource.get(), true);
}

void MusicTransitionManager::TransitionTo(MusicState newState) {
    if (newState == currentState) return;
    if (newState == MusicState::Gameplay && currentState == MusicState::Menu) {
        // On the next beat; the state stays Menu until then. Without a metronome nothing switches.
        MetronomeManager* metronome = MetronomeManager::Instance.get();
        if (!metronome) return;
        // A one-shot: the handler owns its own subscription and ends it on the beat.
        auto once = std::make_shared<engine::Subscription>();
        *once = metronome->OnBeat.Subscribe([self = engine::Ref<MusicTransitionManager>(this), once] {
            // Left subscribed, the handler would restart the gameplay track on every later beat.
            once->Reset();
            if (self) self->OnBeatTransitionToGameplay();
        });
        return;
    }
    ImmediateTransition(newState);
}

void MusicTransitionManager::OnBeatTransitionToGameplay() { ImmediateTransition(MusicState::Gameplay); }

// Makes no check against the current state, so asking for the state already playing restarts its
// track.
void MusicTransitionManager::ImmediateTransition(MusicState newState) {
    StopIfPlaying(menuSource.get());
    StopIfPlaying(gameplaySource.get());
    StopIfPlaying(gameoverSource.get());
    switch (newState) {
        // The game-over track plays through once; the other two loop.
        case MusicState::GameOver: PlayFromStart(gameoverSource.get(), false); break;
        case MusicState::Gameplay: PlayFromStart(gameplaySource.get(), true); break;
        case MusicState::Menu: PlayFromStart(menuSource.get(), true); break;
    }
    // Recorded even when the chosen track has no source, so the state still moves on in silence.
    currentState = newState;
}

}  // namespace game
