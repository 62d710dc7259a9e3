/*
 * Plays the states of a shared controller on one object. Bind turns the controller's names into
 * indices and is called first by the setters, Play, Rebind and Advance, so a swapped or grown
 * controller is picked up there. Advance moves the state's clock, then either a transition enters
 * a new state or the current pose is written. EnterState is the single way into a state: it sets
 * the clock, looks up the clip's targets and writes the first pose. The const getters do not bind
 * and report what the last Bind saw.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The list does not own the animators; the constructor adds each one and the destructor takes it
// out. Being a local static, it exists as soon as the first animator needs it.
std::vector<Animator*>& Registry() {
    static std::vector<Animator*> animators;
    return animators;
}
} // namespace

Animator::Animator() { Registry().push_back(this); }

Animator::~Animator() { std::erase(Registry(), this); }

const std::vector<Animator*>& Animator::All() { return Registry(); }

bool Animator::Bind() {
    const AnimatorController* controller = runtimeAnimatorController.get();
    if (!controller) {
        bound_ = nullptr;
        state_ = -1;
        return false;
    }
    // The counts reveal a controller that has grown since the last call. The bound transitions
    // point into its transition list, so they are rebuilt when that list changes size.
    if (controller == bound_ && boundStates_ == controller->states().size() &&
        boundTransitions_ == controller->transitions().size() &&
        boundParameters_ == controller->parameters().size())
        return true;

    // A controller that merely grew keeps the running state and the values set so far; a different
    // one starts over, since old indices mean nothing in it.
    const bool sameController = controller == bound_;
    bound_ = controller;
    boundStates_ = controller->states().size();
    boundTransitions_ = controller->transitions().size();
    boundParameters_ = controller->parameters().size();
    transitions_.clear();
    for (const AnimatorTransition& t : controller->transitions()) {
        BoundTransition b{&t, t.from.empty() ? -1 : controller->FindState(t.from), controller->FindState(t.to), {}};
        // The second test matters because -1 also stands for any state: without it, a transition
        // from a misspelled state could fire from everywhere.
        if (b.to < 0 || (!t.from.empty() && b.from < 0)) continue; // names a state that is not there
        for (const AnimatorCondition& c : t.conditions) b.parameters.push_back(controller->FindParameter(c.parameter));
        transitions_.push_back(std::move(b));
    }
    if (!sameController) {
        ResetParameters();
        state_ = -1;
    } else {
        values_.resize(controller->parameters().size(), 0);
    }
    return true;
}

void Animator::ResetParameters() {
    values_.clear();
    if (!bound_) return;
    for (const auto& p : bound_->parameters())
        values_.push_back(p.type == AnimatorControllerParameterType::Int ? p.defaultInt : 0);
}

// An unknown name, a wrong type or a missing controller gives a warning and -1, on which the
// setters leave the values alone.
int Animator::ParameterIndex(const std::string& name, AnimatorControllerParameterType type, const char* what) const {
    const int index = bound_ ? bound_->FindParameter(name) : -1;
    if (index < 0 || bound_->parameters()[static_cast<std::size_t>(index)].type != type) {
        Debug::LogWarning(std::string("Animator on ") + gameObject()->name() + ": " + what + " parameter '" + name +
                          "' does not exist");
        return -1;
    }
    return index;
}

void Animator::SetTrigger(const std::string& name) {
    Bind();
    if (int i = ParameterIndex(name, AnimatorControllerParameterType::Trigger, "trigger"); i >= 0) values_[i] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    Bind();
    if (int i = ParameterIndex(name, AnimatorControllerParameterType::Trigger, "trigger"); i >= 0) values_[i] = 0;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    const int i = bound_ ? bound_->FindParameter(name) : -1;
    // The controller may have gained parameters since the last Bind, so an index it returns can
    // lie beyond values_.
    return i >= 0 && static_cast<std::size_t>(i) < values_.size() &&
           bound_->parameters()[i].type == AnimatorControllerParameterType::Trigger && values_[i] != 0;
}

void Animator::SetInteger(const std::string& name, int value) {
    Bind();
    if (int i = ParameterIndex(name, AnimatorControllerParameterType::Int, "integer"); i >= 0) values_[i] = value;
}

int Animator::GetInteger(const std::string& name) const {
    const int i = bound_ ? bound_->FindParameter(name) : -1;
    if (i < 0 || static_cast<std::size_t>(i) >= values_.size() ||
        bound_->parameters()[i].type != AnimatorControllerParameterType::Int)
        return 0;
    return values_[i];
}

float Animator::StateLength() const {
    if (state_ < 0) return 0.0f;
    const auto& motion = bound_->states()[static_cast<std::size_t>(state_)].motion;
    return motion ? motion->length() : 0.0f;
}

// Runs once per state entry, sparing the path searches on later frames; an object that appears
// under a path afterwards is not picked up until a state is entered again. Null results stay in
// the list because Sample pairs targets with bindings by index.
void Animator::ResolveTargets() {
    targets_.clear();
    targetRefs_.clear();
    if (state_ < 0) return;
    const auto& motion = bound_->states()[static_cast<std::size_t>(state_)].motion;
    if (!motion) return;
    for (const auto& binding : motion->bindings()) {
        GameObject* target = AnimationClip::ResolvePath(*gameObject(), binding.path);
        targets_.push_back(target);
        targetRefs_.emplace_back(target);
    }
}

void Animator::WritePose() {
    if (state_ < 0) return;
    const auto& motion = bound_->states()[static_cast<std::size_t>(state_)].motion;
    if (!motion) return;
    // A target destroyed since the state began reads as null and is skipped.
    for (std::size_t i = 0; i < targets_.size(); ++i) targets_[i] = targetRefs_[i].get();
    const float length = motion->length();
    float t = stateTime_;
    // At 5 s into a 2 s clip, a looping one is sampled at 1 s and any other at its end, 2 s. Only
    // the local t is wrapped, so stateTime_ goes on counting whole loops.
    if (length > 0.0f) t = motion->isLooping() ? std::fmod(stateTime_, length) : std::min(stateTime_, length);
    motion->Sample(targets_, t);
}

void Animator::EnterState(int state, float normalizedTime) {
    state_ = state;
    const float length = StateLength();
    stateTime_ = std::max(0.0f, normalizedTime) * (length > 0.0f ? length : 1.0f);
    ResolveTargets();
    WritePose();
}

// Conditions are joined by "and", and one on an undeclared parameter fails the whole transition.
bool Animator::ConditionsHold(const BoundTransition& t) const {
    const auto& conditions = t.transition->conditions;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const int p = t.parameters[i];
        if (p < 0) return false;
        const int v = values_[static_cast<std::size_t>(p)];
        const int threshold = conditions[i].threshold;
        bool ok = false;
        switch (conditions[i].mode) {
            case AnimatorConditionMode::If: ok = v != 0; break;
            case AnimatorConditionMode::Equals: ok = v == threshold; break;
            case AnimatorConditionMode::NotEqual: ok = v != threshold; break;
            case AnimatorConditionMode::Greater: ok = v > threshold; break;
            case AnimatorConditionMode::Less: ok = v < threshold; break;
        }
        if (!ok) return false;
    }
    if (t.transition->hasExitTime) {
        const float length = StateLength();
        // Time is measured in clip lengths and not wrapped: an exitTime of 0.75 on a 2 s clip is
        // met from 1.5 s on, and stays met in later loops.
        const float normalized = stateTime_ / (length > 0.0f ? length : 1.0f);
        if (normalized < t.transition->exitTime) return false;
    }
    return true;
}

// Takes at most one transition per call, so a chain of states needs several frames.
bool Animator::TryTransitions() {
    // Transitions from any state come first, then the current state's, each in authored order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const BoundTransition& t : transitions_) {
            const bool any = t.from < 0;
            if (pass == 0 ? !any : any) continue;
            if (!any && t.from != state_) continue;
            if (any && t.to == state_ && !t.transition->canTransitionToSelf) continue;
            // A transition without conditions or exit time would fire every frame: never taken.
            if (t.transition->conditions.empty() && !t.transition->hasExitTime) continue;
            if (!ConditionsHold(t)) continue;
            // Triggers are used up only once the whole transition holds; until then they stay set
            // across frames. The indices are valid here, as ConditionsHold rejects -1.
            for (std::size_t i = 0; i < t.transition->conditions.size(); ++i)
                if (t.transition->conditions[i].mode == AnimatorConditionMode::If)
                    values_[static_cast<std::size_t>(t.parameters[i])] = 0;
            EnterState(t.to, 0.0f);
            return true;
        }
    }
    return false;
}

void Animator::Advance(float deltaTime) {
    if (!Bind()) return;
    if (state_ < 0) {
        if (bound_->defaultState() < 0) return;
        EnterState(bound_->defaultState(), 0.0f);
    }
    // The two speeds multiply: a step of 0.1 s at speed 2 in a state of speed 0.5 advances 0.1 s.
    stateTime_ += deltaTime * speed * bound_->states()[static_cast<std::size_t>(state_)].speed;
    // A taken transition has already written the new state's pose at time 0, so writing again is
    // needed only when none was taken.
    if (!TryTransitions()) WritePose();
}

// An unknown state name warns and leaves the current state running. Naming the current state
// restarts it.
void Animator::Play(const std::string& stateName, float normalizedTime) {
    if (!Bind()) {
        Debug::LogWarning("Animator on " + gameObject()->name() + " has no controller to play '" + stateName + "'");
        return;
    }
    const int state = bound_->FindState(stateName);
    if (state < 0) {
        Debug::LogWarning("Animator on " + gameObject()->name() + ": state '" + stateName + "' could not be found");
        return;
    }
    EnterState(state, normalizedTime);
}

// Without a default state only the parameters are reset, and the current state plays on.
void Animator::Rebind() {
    if (!Bind()) return;
    ResetParameters();
    if (bound_->defaultState() >= 0) EnterState(bound_->defaultState(), 0.0f);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    if (!bound_ || state_ < 0) return info;
    const AnimatorState& s = bound_->states()[static_cast<std::size_t>(state_)];
    info.name = s.name;
    info.length = StateLength();
    info.loop = s.motion && s.motion->isLooping();
    // 5 s into a looping 2 s clip reads 2.5: two whole loops and half of the third.
    info.normalizedTime = stateTime_ / (info.length > 0.0f ? info.length : 1.0f);
    return info;
}

// Re-enabling restarts the default state, but parameters keep their values as long as the
// controller is the same.
void Animator::OnEnable() {
    if (Bind() && bound_->defaultState() >= 0) EnterState(bound_->defaultState(), 0.0f);
}

} // namespace engine
