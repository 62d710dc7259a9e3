#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class AudioSource;
}

namespace game {

// Plays its source's clip from the start on every beat while enabled, at the player's linear
// sound volume.
class SoundPlayer : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBeat();

    engine::Subscription beat_;  // the metronome's beat while enabled
};

}  // namespace game
