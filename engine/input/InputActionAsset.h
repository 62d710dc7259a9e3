#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputActionMap.h"

namespace engine {

// Action maps read from a JSON description:
//   {"name": ..., "maps": [{"name", "id", "actions": [{"name", "type", "id", ...}],
//    "bindings": [{"name", "id", "path", "interactions", "processors", "groups", "action",
//    "isComposite", "isPartOfComposite"}]}], "controlSchemes": [...]}
class InputActionAsset {
public:
    struct ControlScheme {
        std::string name;
        std::string bindingGroup;
    };

    // Throws std::invalid_argument on text that is not such a description.
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view json);

    explicit InputActionAsset(std::string name = "");
    ~InputActionAsset();

    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
    const std::vector<ControlScheme>& controlSchemes() const { return schemes_; }
    InputActionMap& AddActionMap(std::string name, std::string id);

    InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // "Map/Action", an action name or an action id; null, or std::out_of_range when asked.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // Index of the first binding matching the mask over all maps, with its action; -1 if none.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;
    bool Contains(const InputAction* action) const;
    // Every action of every map, in order.
    std::vector<InputAction*> actions() const;
    std::vector<InputBinding> bindings() const;

    void Enable();
    void Disable();

    std::optional<InputBinding> bindingMask;
    // Device names the asset is limited to; empty optional for all devices.
    std::optional<std::vector<std::string>> devices;

private:
    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<ControlScheme> schemes_;
};

}  // namespace engine
