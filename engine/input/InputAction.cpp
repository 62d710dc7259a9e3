/*
 * Drives named actions from the polled state in Input. Enable puts an action in a shared list;
 * UpdateAll walks that list once per call, and Evaluate compares whether a binding is pressed with
 * what the action remembered, raising started and performed on a press and canceled on release.
 * Bindings, mask and device list come from the action's map and its asset, so an action without a
 * map stays silent. Handlers run in the middle of the walk and may enable or disable actions.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <cctype>

#include "engine/input/Input.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"

namespace engine {

namespace {

// Holds plain pointers, so Disable and the destructor must both take the action out.
std::vector<InputAction*>& EnabledActions() {
    static std::vector<InputAction*> all;
    return all;
}

std::uint64_t& FrameCounter() {
    static std::uint64_t frame = 0;
    return frame;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
    // be.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Whether the control a binding path names is held: "<Keyboard>/escape", "<Mouse>/leftButton",
// "<Touchscreen>/primaryTouch/press", "<Pointer>/press".
bool ControlPressed(const std::string& path, const std::optional<std::vector<std::string>>& devices) {
    if (path.size() < 3 || path[0] != '<') return false;
    const auto close = path.find('>');
    if (close == std::string::npos) return false;
    const std::string device = Lower(std::string_view(path).substr(1, close - 1));
    // No list lets every device through, but a list that is present and empty lets none through.
    if (devices) {
        const bool allowed = std::any_of(devices->begin(), devices->end(), [&](const std::string& d) { return Lower(d) == device; });
        if (!allowed) return false;
    }
    // Skips ">/". In "<Mouse>/leftButton" the bracket closes at 6, so the control starts at 8;
    // "<Mouse>" alone gives an empty control, which matches nothing.
    std::string control = close + 2 <= path.size() ? Lower(std::string_view(path).substr(close + 2)) : std::string();
    if (device == "keyboard") {
        if (control == "anykey") {
            for (int k = 1; k < static_cast<int>(Key::Count); ++k)
                if (Input::GetKey(static_cast<Key>(k))) return true;
            return false;
        }
        const Key key = KeyFromName(control);
        return key != Key::None && Input::GetKey(key);
    }
    if (device == "mouse") {
        if (control == "leftbutton") return Input::mousePresent() && Input::GetMouseButton(0);
        if (control == "rightbutton") return Input::mousePresent() && Input::GetMouseButton(1);
        if (control == "middlebutton") return Input::mousePresent() && Input::GetMouseButton(2);
        return false;
    }
    if (device == "touchscreen") {
        if (control == "primarytouch/press" || control == "press" || control == "touch0/press")
            return Input::touchscreenPresent() && Input::primaryTouch().isPressed;
        return false;
    }
    // A pointer is whichever is present and pressed, the left mouse button or the primary touch.
    if (device == "pointer" && control == "press")
        return (Input::mousePresent() && Input::GetMouseButton(0)) || (Input::touchscreenPresent() && Input::primaryTouch().isPressed);
    return false;
}

}  // namespace

InputAction::InputAction(std::string name, InputActionType type, std::string id)
    : name_(std::move(name)), type_(type), id_(std::move(id)) {}

// Unlike Disable, this raises no canceled event for a held action.
InputAction::~InputAction() {
    auto& all = EnabledActions();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void InputAction::Enable() {
    // A second entry in the list would make the action evaluate twice per update.
    if (enabled_) return;
    enabled_ = true;
    phase_ = InputActionPhase::Waiting;
    held_ = false;
    std::string control;
    // A control held from before needs a fresh press (no initial state check for buttons).
    waitForRelease_ = !initialStateCheck && AnyBindingPressed(control);
    // When called from a handler during UpdateAll, the action is not in that pass's snapshot and
    // is first evaluated in the next.
    EnabledActions().push_back(this);
}

void InputAction::Disable() {
    if (!enabled_) return;
    auto& all = EnabledActions();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (held_) {
        // Cleared before the raise, so a canceled handler that calls Disable again does not raise
        // a second time.
        held_ = false;
        phase_ = InputActionPhase::Canceled;
        Raise(canceled, InputActionPhase::Canceled, 0.0f, 0.0, heldControl_);
    }
    enabled_ = false;
    phase_ = InputActionPhase::Waiting;
}

std::vector<InputBinding> InputAction::bindings() const {
    std::vector<InputBinding> out;
    if (!map_) return out;
    const auto mask = map_->EffectiveBindingMask();
    for (const auto& b : map_->bindings()) {
        // A binding may refer to its action by name, by id, or as map/action, such as
        // "Player/Fire".
        const bool mine = b.action == name_ || b.action == id_ ||
                          (map_ && b.action == map_->name() + "/" + name_);
        if (mine && (!mask || b.Matches(*mask))) out.push_back(b);
    }
    return out;
}

// The first pressed binding in map order wins; if none is pressed, controlPath is left untouched.
bool InputAction::AnyBindingPressed(std::string& controlPath) const {
    if (!map_) return false;
    const auto mask = map_->EffectiveBindingMask();
    const auto* asset = map_->asset();
    const std::optional<std::vector<std::string>> none;
    const auto& devices = asset ? asset->devices : none;
    for (const auto& b : map_->bindings()) {
        if (b.isComposite) continue;
        if (b.action != name_ && b.action != id_ && b.action != map_->name() + "/" + name_) continue;
        if (mask && !b.Matches(*mask)) continue;
        if (ControlPressed(b.path, devices)) {
            controlPath = b.path;
            return true;
        }
    }
    return false;
}

void InputAction::Raise(Event<const Context&>& e, InputActionPhase phase, float value, double time, const std::string& control) {
    Context ctx;
    ctx.action = this;
    ctx.phase = phase;
    ctx.value = value;
    ctx.time = time;
    ctx.controlPath = control;
    e.Raise(ctx);
}

void InputAction::Evaluate(double time) {
    frame_ = FrameCounter();
    std::string control;
    const bool pressed = AnyBindingPressed(control);
    // Swallows the hold that began before Enable. The update that sees the release also returns,
    // so a new press can start from the next one.
    if (waitForRelease_) {
        if (!pressed) waitForRelease_ = false;
        return;
    }
    // Bindings act as one switch: press A, add B, let go of A, and nothing is raised until B is
    // released too. heldControl_ still names A.
    if (pressed && !held_) {
        held_ = true;
        heldControl_ = control;
        phase_ = InputActionPhase::Started;
        Raise(started, InputActionPhase::Started, 1.0f, time, control);
        // Disable has by then raised canceled and reset the phase, so going on would report
        // performed after canceled.
        if (!enabled_) return;  // a handler may disable the action
        phase_ = InputActionPhase::Performed;
        performedFrame_ = frame_;
        Raise(performed, InputActionPhase::Performed, 1.0f, time, control);
    } else if (!pressed && held_) {
        held_ = false;
        phase_ = InputActionPhase::Canceled;
        // No binding is pressed now, so the control remembered from the press is reported.
        Raise(canceled, InputActionPhase::Canceled, 0.0f, time, heldControl_);
        if (enabled_) phase_ = InputActionPhase::Waiting;
    }
}

void InputAction::UpdateAll(double time) {
    // Raised before the loop, so all actions evaluated in this pass carry the same frame number.
    ++FrameCounter();
    // A handler may enable or disable actions: work on a snapshot and skip those disabled since.
    const std::vector<InputAction*> snapshot = EnabledActions();
    for (InputAction* a : snapshot) {
        const auto& live = EnabledActions();
        // Compares only the pointer value, so an action that a handler destroyed is skipped
        // without being touched.
        if (std::find(live.begin(), live.end(), a) == live.end()) continue;
        a->Evaluate(time);
    }
}

}  // namespace engine
