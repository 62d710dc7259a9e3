#pragma once
#include "engine/core/Component.h"
#include "game/presentation/MusicState.h"

namespace game {

// Switches the music between the menu, gameplay and game-over states. The tracks and the switch on
// the beat come with the music work; for now it keeps the state the run asked for.
class MusicTransitionManager : public engine::Component {
public:
    static inline engine::Ref<MusicTransitionManager> Instance;

    MusicState currentState = MusicState::Menu;

    void Awake() override;
    void TransitionTo(MusicState state);
};

}  // namespace game
