#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/presentation/MusicState.h"

namespace engine {
class AudioSource;
}

namespace game {

// Three music tracks and the switches between them; the switch from the menu to the gameplay
// track waits for the next beat of the metronome.
class MusicTransitionManager : public engine::Component {
public:
    static inline engine::Ref<MusicTransitionManager> Instance;

    engine::Ref<engine::AudioSource> menuSource;
    engine::Ref<engine::AudioSource> gameplaySource;
    engine::Ref<engine::AudioSource> gameoverSource;
    MusicState currentState = MusicState::Menu;

    void Awake() override;
    void Start() override;

    void TransitionTo(MusicState newState);
    void ImmediateTransition(MusicState newState);

private:
    void OnBeatTransitionToGameplay();
};

}  // namespace game
