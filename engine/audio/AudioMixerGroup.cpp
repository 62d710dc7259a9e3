/*
 * Converts a group's decibels to linear gain when the volume is set, so the audio thread only
 * loads and multiplies finished gains.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : name_(std::move(name)), parent_(std::move(parent)) {}

float AudioMixerGroup::DecibelsToGain(float decibels) {
    if (!(decibels > SilenceDecibels)) return 0.0f; // also NaN
    // 20 dB is a factor of 10: -20 gives 0.1, 0 gives 1, and 40 is capped to 20 and gives 10.
    return std::pow(10.0f, std::min(decibels, MaxDecibels) / 20.0f);
}

void AudioMixerGroup::SetVolumeDecibels(float decibels) {
    // std::clamp would let NaN through.
    if (std::isnan(decibels)) decibels = SilenceDecibels;
    decibels = std::clamp(decibels, SilenceDecibels, MaxDecibels);
    decibels_.store(decibels, std::memory_order_relaxed);
    gain_.store(DecibelsToGain(decibels), std::memory_order_relaxed);
}

float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.0f;
    // A gain of 0.5 under a parent at 0.5 gives 0.25; one silent group silences everything below
    // it.
    for (const AudioMixerGroup* group = this; group; group = group->parent_.get())
        gain *= group->gain_.load(std::memory_order_relaxed);
    return gain;
}

} // namespace engine
