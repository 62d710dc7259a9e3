#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/InputBinding.h"

namespace engine {

class InputAction;
class InputActionMap;

enum class InputActionType { Button, Value, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// What a handler of started, performed or canceled receives.
struct InputActionCallbackContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    float value = 0.0f;
    double time = 0.0;
    std::string controlPath;
    float ReadValue() const { return value; }
};

// One action. A button fires started and performed when a bound control goes down and canceled
// when it goes up (or when the action is disabled while held); nothing fires while disabled. A
// control already held when the action is enabled has to be released and pressed again.
class InputAction {
public:
    using Context = InputActionCallbackContext;

    InputAction(std::string name, InputActionType type, std::string id);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionType type() const { return type_; }
    InputActionMap* actionMap() const { return map_; }
    std::string expectedControlType, processors, interactions;
    bool initialStateCheck = false;

    Event<const Context&> started;
    Event<const Context&> performed;
    Event<const Context&> canceled;

    bool enabled() const { return enabled_; }
    void Enable();
    void Disable();
    InputActionPhase phase() const { return enabled_ ? phase_ : InputActionPhase::Disabled; }
    bool IsPressed() const { return enabled_ && held_; }
    bool WasPerformedThisFrame() const { return enabled_ && performedFrame_ == frame_ && frame_ != 0; }
    float ReadValue() const { return IsPressed() ? 1.0f : 0.0f; }

    // Bindings of this action (those of its map that name it), honouring the map's binding mask.
    std::vector<InputBinding> bindings() const;

    // Called by the input system once a frame, after the devices were updated.
    static void UpdateAll(double time);

private:
    friend class InputActionMap;
    void Evaluate(double time);
    bool AnyBindingPressed(std::string& controlPath) const;
    void Raise(Event<const Context&>& e, InputActionPhase phase, float value, double time, const std::string& control);

    std::string name_;
    InputActionType type_;
    std::string id_;
    InputActionMap* map_ = nullptr;
    bool enabled_ = false;
    bool held_ = false;
    bool waitForRelease_ = false;
    InputActionPhase phase_ = InputActionPhase::Waiting;
    std::uint64_t frame_ = 0, performedFrame_ = 0;
    std::string heldControl_;
};

}  // namespace engine
