#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved samples at the clip's own rate. Immutable once made, so the audio
// thread can read it while the main thread holds it too. 16-bit sounds (the game's files) keep
// their 16-bit samples, half the memory of floats; they read as the sample times 2^-15, the
// float SDL's converter would have made.
class AudioClip {
public:
    // channels 1 or 2; samples holds frames * channels values. Null on bad arguments.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                             int channels, int frequency);
    static std::shared_ptr<AudioClip> CreateSixteenBit(std::string name, std::vector<std::int16_t> samples,
                                                       int channels, int frequency);
    // WAV (any format SDL reads) or OGG Vorbis, chosen by the file's header. Null on failure,
    // with the reason in *error when given.
    static std::shared_ptr<AudioClip> Load(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<AudioClip> LoadFromMemory(std::string name, const unsigned char* data,
                                                      std::size_t size, std::string* error = nullptr);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames (one value per channel each).
    long samples() const { return frames_; }
    // Seconds.
    double length() const { return frequency_ > 0 ? static_cast<double>(frames_) / frequency_ : 0.0; }
    // The samples of a float clip; null for a 16-bit one.
    const float* Data() const { return data_.empty() ? nullptr : data_.data(); }
    // The samples of a 16-bit clip; null for a float one.
    const std::int16_t* SixteenBit() const { return pcm16_.empty() ? nullptr : pcm16_.data(); }
    // Value i of frames * channels, as a float whatever the clip keeps.
    float Sample(std::size_t i) const { return pcm16_.empty() ? data_[i] : ToFloat(pcm16_[i]); }
    static float ToFloat(std::int16_t v) { return static_cast<float>(v) * (1.0f / 32768.0f); }

private:
    AudioClip(std::string name, std::vector<float> samples, std::vector<std::int16_t> pcm16, int channels,
              int frequency);

    std::string name_;
    std::vector<float> data_;
    std::vector<std::int16_t> pcm16_;
    int channels_ = 1;
    int frequency_ = 0;
    long frames_ = 0;
};

} // namespace engine
