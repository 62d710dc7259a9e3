#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class AudioSource;
}

namespace game {

// The beat clock, on the audio clock so the time scale never reaches it. The tempo follows the
// difficulty's plane-speed multiplier and the music tracks' pitch follows the tempo.
class MetronomeManager : public engine::Component {
public:
    static inline engine::Ref<MetronomeManager> Instance;

    float bpm = 120.0f;
    float baseBPM = 120.0f;
    float maxBPM = 240.0f;
    double beatInterval = 0.5;
    // Seconds of the audio clock.
    double nextBeatTime = 0.0;
    engine::Event<> OnBeat;
    std::vector<engine::Ref<engine::AudioSource>> musicSources;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ResetBPM();
    void SetBPM(float newBPM);

private:
    engine::Routine BeatRoutine();
    void SetMusicPitch(float pitch);
};

}  // namespace game
