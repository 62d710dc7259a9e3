#pragma once

#include "engine/anim/AnimationClip.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorControllerParameterType { Trigger, Int };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
    int defaultInt = 0;
};

enum class AnimatorConditionMode {
    If,       // the trigger is set
    Equals,   // the integer equals threshold
    NotEqual,
    Greater,
    Less,
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    int threshold = 0;
};

// From one state (or from any state) to another when all conditions hold and, with an exit
// time, once the source state has played that fraction of its clip (1 = its end). A transition
// that fires consumes the triggers it tested.
struct AnimatorTransition {
    std::string from; // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool canTransitionToSelf = true; // any-state transitions only

    AnimatorTransition& OnTrigger(std::string trigger);
    AnimatorTransition& WhenInt(std::string parameter, AnimatorConditionMode mode, int threshold);
    AnimatorTransition& AtExitTime(float normalizedTime = 1.0f);
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> motion; // may be empty: the state only waits
    float speed = 1.0f;
};

// The authored state machine an Animator runs: states with clips, parameters and transitions.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = "AnimatorController");

    const std::string& name() const { return name_; }

    // The first state added is the default state until SetDefaultState names another.
    AnimatorController& AddState(std::string stateName, std::shared_ptr<const AnimationClip> motion,
                                 float speed = 1.0f);
    void SetDefaultState(const std::string& stateName);
    AnimatorController& AddTrigger(std::string parameterName);
    AnimatorController& AddInteger(std::string parameterName, int defaultValue = 0);

    // The returned transition stays valid for the controller's life; fill in its conditions.
    AnimatorTransition& AddTransition(std::string from, std::string to);
    AnimatorTransition& AddAnyStateTransition(std::string to);

    int FindState(const std::string& stateName) const;
    int FindParameter(const std::string& parameterName) const;
    int defaultState() const { return defaultState_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }

private:
    std::string name_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::deque<AnimatorTransition> transitions_;
    int defaultState_ = -1;
};

} // namespace engine
