#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved float samples at the clip's own rate. Immutable once made, so the
// audio thread can read it while the main thread holds it too.
class AudioClip {
public:
    // channels 1 or 2; samples holds frames * channels values. Null on bad arguments.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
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
    const float* Data() const { return data_.data(); }

private:
    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

    std::string name_;
    std::vector<float> data_;
    int channels_ = 1;
    int frequency_ = 0;
    long frames_ = 0;
};

} // namespace engine
