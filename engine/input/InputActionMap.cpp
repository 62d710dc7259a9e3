/*
 * Owns a group of actions and the bindings that refer to them by text, and passes enabling and
 * disabling on to each action. The map keeps no enabled flag of its own; that state is read back
 * from the actions.
 */
#include "engine/input/InputActionMap.h"

#include <stdexcept>

#include "engine/input/InputActionAsset.h"
#include "engine/input/NameMatch.h"

namespace engine {

InputActionMap::InputActionMap(std::string name, std::string id) : name_(std::move(name)), id_(std::move(id)) {}

InputAction& InputActionMap::AddAction(std::string name, InputActionType type, std::string id) {
    // Held by pointer so that references given out earlier survive growth of the vector.
    actions_.push_back(std::make_unique<InputAction>(std::move(name), type, std::move(id)));
    actions_.back()->map_ = this;
    return *actions_.back();
}

void InputActionMap::AddBinding(InputBinding binding) { bindings_.push_back(std::move(binding)); }

InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    for (const auto& a : actions_)
        if (SameIgnoringCase(a->name(), nameOrId) || (!a->id().empty() && a->id() == nameOrId)) return a.get();
    if (throwIfNotFound) throw std::out_of_range("no action '" + std::string(nameOrId) + "' in map '" + name_ + "'");
    return nullptr;
}

void InputActionMap::Enable() {
    for (auto& a : actions_) a->Enable();
}

void InputActionMap::Disable() {
    for (auto& a : actions_) a->Disable();
}

// A map without actions reports false even after Enable.
bool InputActionMap::enabled() const {
    for (const auto& a : actions_)
        if (a->enabled()) return true;
    return false;
}

std::optional<InputBinding> InputActionMap::EffectiveBindingMask() const {
    // The map's mask replaces the asset's as a whole; their fields are not merged.
    if (bindingMask) return bindingMask;
    return asset_ ? asset_->bindingMask : std::nullopt;
}

}  // namespace engine
