#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace engine {

// One bus of an AudioMixer. Its volume is read by the audio thread, so it is atomic; the parent
// link is fixed at creation, so the chain can be walked without a lock.
class AudioMixerGroup {
public:
    static constexpr float SilenceDecibels = -80.0f;
    static constexpr float MaxDecibels = 20.0f;

    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent);

    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }

    void SetVolumeDecibels(float decibels);
    float VolumeDecibels() const { return decibels_.load(std::memory_order_relaxed); }
    // Linear gain of this group times that of every group above it.
    float EffectiveGain() const;

    // -80 dB and below is silence; 0 dB leaves the signal as it is.
    static float DecibelsToGain(float decibels);

private:
    std::string name_;
    std::shared_ptr<AudioMixerGroup> parent_;
    std::atomic<float> decibels_{0.0f};
    std::atomic<float> gain_{1.0f};
};

} // namespace engine
