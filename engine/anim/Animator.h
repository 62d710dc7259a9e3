#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorUpdateMode {
    Normal,       // scaled time: stands still while the time scale is 0
    UnscaledTime, // real frame time: plays on through a pause
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f; // whole loops plus the fraction of the current one
    float length = 0.0f;
    bool loop = false;
    bool IsName(const std::string& stateName) const { return name == stateName; }
};

// Runs an AnimatorController on its object. Enabling it starts the default state; the
// AnimatorSystem advances every enabled animator once a frame, after Update.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    std::shared_ptr<const AnimatorController> runtimeAnimatorController;
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    bool IsTriggerSet(const std::string& name) const;

    // Switches to the state at once and writes its pose at normalizedTime.
    void Play(const std::string& stateName, float normalizedTime = 0.0f);
    // Back to the default state with every parameter at its default.
    void Rebind();
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;

    // One step of deltaTime seconds (before speed), then the pose is written.
    void Advance(float deltaTime);

    void OnEnable() override;

    // Every animator alive, for the AnimatorSystem.
    static const std::vector<Animator*>& All();

private:
    struct BoundTransition {
        const AnimatorTransition* transition;
        int from; // -1: any state
        int to;
        std::vector<int> parameters; // index per condition, -1 when undeclared
    };

    bool Bind();
    void ResetParameters();
    void EnterState(int state, float normalizedTime);
    void ResolveTargets();
    void WritePose();
    bool TryTransitions();
    bool ConditionsHold(const BoundTransition& t) const;
    float StateLength() const;
    int ParameterIndex(const std::string& name, AnimatorControllerParameterType type, const char* what) const;

    const AnimatorController* bound_ = nullptr;
    std::size_t boundStates_ = 0, boundTransitions_ = 0, boundParameters_ = 0;
    std::vector<BoundTransition> transitions_;
    std::vector<int> values_; // per parameter: trigger set (0/1) or integer value
    std::vector<GameObject*> targets_;
    std::vector<Ref<GameObject>> targetRefs_;
    int state_ = -1;
    float stateTime_ = 0.0f;
};

} // namespace engine
