#pragma once

#include "engine/anim/AnimationCurve.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class Axis { X = 0, Y = 1, Z = 2 };

// Writes one animated float into something the animation layer knows nothing of (a material's
// float parameter, a canvas group's alpha, ...).
using FloatSetter = std::function<void(GameObject& target, float value)>;

// The curves of one clip that act on one object, found by its path below the animator's object
// ("" for that object itself, "Body/Head" for a grandchild).
struct AnimationBinding {
    std::string path;
    std::optional<AnimationCurve> position[3];
    std::optional<AnimationCurve> euler[3]; // local Euler angles in degrees
    std::optional<AnimationCurve> scale[3];
    std::optional<AnimationCurve> active;   // above 0.5: active
    struct Float {
        std::string name;
        FloatSetter setter;
        AnimationCurve curve;
    };
    std::vector<Float> floats;
};

// Curves over the properties of an object tree, played by an Animator state.
class AnimationClip {
public:
    explicit AnimationClip(std::string name, bool loop = false);

    const std::string& name() const { return name_; }
    bool isLooping() const { return loop_; }
    void SetLooping(bool loop) { loop_ = loop; }
    // Seconds: the last key of all curves, unless set longer or shorter.
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }

    AnimationClip& LocalPosition(const std::string& path, Axis axis, AnimationCurve curve);
    AnimationClip& LocalEulerAngles(const std::string& path, Axis axis, AnimationCurve curve);
    AnimationClip& LocalScale(const std::string& path, Axis axis, AnimationCurve curve);
    // The same curve on all three axes (a uniform scale).
    AnimationClip& LocalScale(const std::string& path, AnimationCurve curve);
    AnimationClip& Active(const std::string& path, AnimationCurve curve);
    AnimationClip& Float(const std::string& path, std::string name, FloatSetter setter, AnimationCurve curve);

    const std::vector<AnimationBinding>& bindings() const { return bindings_; }

    // Writes the clip's values at time into targets (one per binding, null to skip).
    void Sample(std::span<GameObject* const> targets, float time) const;
    // Resolves the bindings below root and samples.
    void SampleAnimation(GameObject& root, float time) const;
    static GameObject* ResolvePath(GameObject& root, const std::string& path);

private:
    AnimationBinding& BindingFor(const std::string& path);

    std::string name_;
    bool loop_;
    std::optional<float> length_;
    std::vector<AnimationBinding> bindings_;
};

} // namespace engine
