#include "game/presentation/MetronomeManager.h"

#include <algorithm>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Singleton.h"
#include "game/presentation/TempoSource.h"

namespace game {

void MetronomeManager::Awake() { engine::ClaimSingleton(Instance, this); }

void MetronomeManager::Start() {
    beatInterval = 60.0 / bpm;
    // Due now: the routine's first check raises the first beat at once.
    nextBeatTime = engine::AudioSettings::dspTime();
    SetMusicPitch(bpm / baseBPM);
    StartCoroutine(BeatRoutine());
}

void MetronomeManager::Update() {
    TempoSource* difficulty = TempoSource::Instance.get();
    if (!difficulty) return;
    const float m = difficulty->PlaneSpeedMultiplier();
    bpm = baseBPM + (maxBPM - baseBPM) * std::clamp(m - 1.0f, 0.0f, 1.0f);
    // The beat already due keeps its time; the new interval counts from the next one.
    beatInterval = 60.0 / static_cast<double>(bpm);
    SetMusicPitch(bpm / baseBPM);
}

void MetronomeManager::ResetBPM() {
    bpm = baseBPM;
    beatInterval = 60.0 / static_cast<double>(baseBPM);
    SetMusicPitch(1.0f);
}

void MetronomeManager::SetBPM(float newBPM) {
    bpm = newBPM;
    beatInterval = 60.0 / static_cast<double>(newBPM);
    SetMusicPitch(newBPM / baseBPM);
}

engine::Routine MetronomeManager::BeatRoutine() {
    // Every frame whatever the time scale; at most one beat a frame, so a late schedule catches
    // up one beat per frame and none is skipped.
    for (;;) {
        const double t = engine::AudioSettings::dspTime();
        if (t >= nextBeatTime) {
            OnBeat.Raise();
            nextBeatTime += beatInterval;
        }
        co_await engine::NextFrame{};
    }
}

void MetronomeManager::SetMusicPitch(float pitch) {
    for (const auto& source : musicSources)
        if (source) source->pitch = pitch;
}

}  // namespace game
