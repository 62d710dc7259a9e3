/*
 * Builds an animation state machine in memory: the Add methods append states, parameters and
 * transitions, and return a reference so that calls can be chained. States and parameters are
 * looked up by a linear search on their name, which gives an index or -1. Transitions keep state
 * names, not indices, and AddTransition does not check them, so a transition may be added before
 * the states it names.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

AnimatorTransition& AnimatorTransition::OnTrigger(std::string trigger) {
    // Conditions add up: OnTrigger("hit").WhenInt("hp", AnimatorConditionMode::Less, 1) leaves two
    // in the list. The threshold 0 is only a filler here.
    conditions.push_back({AnimatorConditionMode::If, std::move(trigger), 0});
    return *this;
}

AnimatorTransition& AnimatorTransition::WhenInt(std::string parameter, AnimatorConditionMode mode, int threshold) {
    conditions.push_back({mode, std::move(parameter), threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::AtExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

AnimatorController& AnimatorController::AddState(std::string stateName, std::shared_ptr<const AnimationClip> motion,
                                                 float speed) {
    states_.push_back({std::move(stateName), std::move(motion), speed});
    // -1 means no state yet, so only the first state added sets this.
    if (defaultState_ < 0) defaultState_ = 0;
    return *this;
}

void AnimatorController::SetDefaultState(const std::string& stateName) {
    // An unknown name leaves the default as it was.
    if (int index = FindState(stateName); index >= 0) defaultState_ = index;
}

AnimatorController& AnimatorController::AddTrigger(std::string parameterName) {
    // Names are unique across both types: a name already taken keeps its first type and default
    // value.
    if (FindParameter(parameterName) < 0)
        parameters_.push_back({std::move(parameterName), AnimatorControllerParameterType::Trigger, 0});
    return *this;
}

AnimatorController& AnimatorController::AddInteger(std::string parameterName, int defaultValue) {
    if (FindParameter(parameterName) < 0)
        parameters_.push_back({std::move(parameterName), AnimatorControllerParameterType::Int, defaultValue});
    return *this;
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition transition;
    transition.from = std::move(from);
    transition.to = std::move(to);
    transitions_.push_back(std::move(transition));
    // Adding at the end of a deque leaves references to its elements valid; a vector could move
    // them when it grows.
    return transitions_.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) { return AddTransition("", std::move(to)); }

// AddState accepts a repeated name, and this search then returns the first state that has it.
int AnimatorController::FindState(const std::string& stateName) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& parameterName) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

} // namespace engine
