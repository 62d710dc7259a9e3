/*
 * Holds animation curves grouped by object path and writes their values at a given time into live
 * objects. The chained setters fill the bindings, with BindingFor keeping one per path in order of
 * first use. Sample matches targets to bindings by index alone, so callers must resolve paths in
 * binding order. SampleAnimation does both steps in one call, while an Animator keeps its resolved
 * targets between frames.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

AnimationClip::AnimationClip(std::string name, bool loop) : name_(std::move(name)), loop_(loop) {}

// A length given to SetLength wins, even 0. Otherwise the result is worked out anew on each call
// from the last key times: curves ending at 1.0 and 2.5 give 2.5, and a clip without curves gives
// 0.
float AnimationClip::length() const {
    if (length_) return *length_;
    float longest = 0.0f;
    auto consider = [&longest](const std::optional<AnimationCurve>& c) {
        if (c) longest = std::max(longest, c->Duration());
    };
    for (const auto& b : bindings_) {
        for (int i = 0; i < 3; ++i) {
            consider(b.position[i]);
            consider(b.euler[i]);
            consider(b.scale[i]);
        }
        consider(b.active);
        for (const auto& f : b.floats) longest = std::max(longest, f.curve.Duration());
    }
    return longest;
}

// The reference points into the bindings vector, so it holds only until another path is added; the
// setters use it at once.
AnimationBinding& AnimationClip::BindingFor(const std::string& path) {
    for (auto& b : bindings_)
        if (b.path == path) return b;
    AnimationBinding binding;
    binding.path = path;
    bindings_.push_back(std::move(binding));
    return bindings_.back();
}

AnimationClip& AnimationClip::LocalPosition(const std::string& path, Axis axis, AnimationCurve curve) {
    BindingFor(path).position[static_cast<int>(axis)] = std::move(curve);
    return *this;
}

AnimationClip& AnimationClip::LocalEulerAngles(const std::string& path, Axis axis, AnimationCurve curve) {
    BindingFor(path).euler[static_cast<int>(axis)] = std::move(curve);
    return *this;
}

AnimationClip& AnimationClip::LocalScale(const std::string& path, Axis axis, AnimationCurve curve) {
    BindingFor(path).scale[static_cast<int>(axis)] = std::move(curve);
    return *this;
}

AnimationClip& AnimationClip::LocalScale(const std::string& path, AnimationCurve curve) {
    auto& b = BindingFor(path);
    for (auto& s : b.scale) s = curve;
    return *this;
}

AnimationClip& AnimationClip::Active(const std::string& path, AnimationCurve curve) {
    BindingFor(path).active = std::move(curve);
    return *this;
}

// Unlike the transform setters, which replace a curve, this appends: a second curve with the same
// name joins the first, and both run in the order added.
AnimationClip& AnimationClip::Float(const std::string& path, std::string name, FloatSetter setter,
                                    AnimationCurve curve) {
    BindingFor(path).floats.push_back({std::move(name), std::move(setter), std::move(curve)});
    return *this;
}

namespace {

// Only the animated axes change; the others keep the object's current value.
bool Blend(const std::optional<AnimationCurve> (&curves)[3], float time, Vector3& value) {
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        if (!curves[i]) continue;
        value[i] = curves[i]->Evaluate(time);
        any = true;
    }
    return any;
}

bool AnyCurve(const std::optional<AnimationCurve> (&curves)[3]) { return curves[0] || curves[1] || curves[2]; }

} // namespace

void AnimationClip::Sample(std::span<GameObject* const> targets, float time) const {
    // A short target list leaves the later bindings unwritten.
    const std::size_t n = std::min(targets.size(), bindings_.size());
    for (std::size_t i = 0; i < n; ++i) {
        GameObject* target = targets[i];
        if (!target || !target->IsAlive()) continue;
        const AnimationBinding& b = bindings_[i];
        Transform* t = target->transform();
        if (AnyCurve(b.position)) {
            Vector3 p = t->localPosition();
            Blend(b.position, time, p);
            t->SetLocalPosition(p);
        }
        if (AnyCurve(b.euler)) {
            // With three euler curves Blend overwrites the whole vector, so the current angles
            // need not be read; with fewer they supply the axes left alone.
            Vector3 e = (b.euler[0] && b.euler[1] && b.euler[2]) ? Vector3(0.0f) : t->localEulerAngles();
            Blend(b.euler, time, e);
            t->SetLocalEulerAngles(e);
        }
        if (AnyCurve(b.scale)) {
            Vector3 s = t->localScale();
            Blend(b.scale, time, s);
            t->SetLocalScale(s);
        }
        for (const auto& f : b.floats)
            if (f.setter) f.setter(*target, f.curve.Evaluate(time));
        // Last: switching an object off may switch off components that other curves feed.
        if (b.active) {
            // A Linear curve from 0 to 1 over two seconds turns the object on just after 1 s, as
            // exactly 0.5 still counts as off.
            const bool on = b.active->Evaluate(time) > 0.5f;
            if (target->activeSelf() != on) target->SetActive(on);
        }
    }
}

GameObject* AnimationClip::ResolvePath(GameObject& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* found = root.transform()->Find(path);
    return found ? found->gameObject() : nullptr;
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    std::vector<GameObject*> targets;
    targets.reserve(bindings_.size());
    // Paths that resolve to null keep their slot; dropping them would shift later targets onto the
    // wrong bindings.
    for (const auto& b : bindings_) targets.push_back(ResolvePath(root, b.path));
    Sample(targets, time);
}

} // namespace engine
