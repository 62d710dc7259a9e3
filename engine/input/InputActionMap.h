#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"

namespace engine {

class InputActionAsset;

// A named set of actions with their bindings.
class InputActionMap {
public:
    InputActionMap(std::string name, std::string id);

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionAsset* asset() const { return asset_; }

    InputAction& AddAction(std::string name, InputActionType type, std::string id);
    void AddBinding(InputBinding binding);

    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
    const std::vector<InputBinding>& bindings() const { return bindings_; }

    // By name (case-insensitive) or id; null, or std::out_of_range when asked to throw.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

    void Enable();
    void Disable();
    // True while any of its actions is enabled.
    bool enabled() const;

    // The asset's binding mask when the map has none of its own.
    std::optional<InputBinding> bindingMask;
    std::optional<InputBinding> EffectiveBindingMask() const;

private:
    friend class InputActionAsset;
    std::string name_;
    std::string id_;
    InputActionAsset* asset_ = nullptr;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputBinding> bindings_;
};

}  // namespace engine
