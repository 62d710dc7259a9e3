#pragma once

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  // slope arriving at the key
    float outTangent = 0.0f; // slope leaving the key
};

// A float over time: cubic Hermite segments between keys, held flat before the first key and
// after the last.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Holds each value until the next key's time (for flags such as an object's active state).
    static AnimationCurve Steps(std::vector<Keyframe> keys);

    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    float Evaluate(float time) const;
    // Time of the last key (0 without keys).
    float Duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
    bool stepped_ = false;
};

} // namespace engine
