#pragma once
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "game/scene/RunScene.h"

namespace engine {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace game {

// The sound of the game scene: the three music tracks on the music manager and the metronome, the
// interface sounds, the end-screen sounds and the clicks of the run's buttons. Call it after the
// run is built.
class AudioObjects {
public:
    static void Build(engine::Scene& scene, engine::Transform* managers, const RunScene::Refs& run);

    // A sound of assets/audio by name ("pickup" for pickup.wav), decoded once per process; null
    // (with one log line) when the file cannot be read.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name);
    // A group of the current audio system's mixer ("Music", "SFX", "UI"); null without one.
    static std::shared_ptr<engine::AudioMixerGroup> Group(const std::string& name);
    // A source that waits to be played, with its clip on the named group.
    static engine::AudioSource* AddSource(engine::GameObject& object, const std::string& clip,
                                          const std::string& group, float volume = 1.0f, bool loop = false);
};

}  // namespace game
