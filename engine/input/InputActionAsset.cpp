/*
 * Builds the tree of maps, actions and bindings from JSON text and answers lookups over it.
 * FromJson parses first, then fills one map at a time through AddActionMap, AddAction and
 * AddBinding before handing the asset to the caller. The lookups walk the maps in the order they
 * were added, so the first match wins when names repeat. Enabling and disabling are passed down to
 * the maps, and the destructor relies on that while the maps still exist.
 */
#include "engine/input/InputActionAsset.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "engine/input/NameMatch.h"
#include "engine/storage/JsonText.h"

namespace engine {

namespace {

// A missing key and a value of another type both read as empty, so a numeric "name" gives ""
// instead of the exception get would throw.
std::string Str(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

bool Bool(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

// Absent or unknown text falls through to Button, so a misspelt type does not reject the
// description.
InputActionType TypeFrom(const std::string& t) {
    if (SameIgnoringCase(t, "Value")) return InputActionType::Value;
    if (SameIgnoringCase(t, "PassThrough")) return InputActionType::PassThrough;
    return InputActionType::Button;
}

}  // namespace

InputActionAsset::InputActionAsset(std::string name) : name_(std::move(name)) {}

// Held actions report canceled before the asset goes.
InputActionAsset::~InputActionAsset() { Disable(); }

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text) {
    // Every way the text can fail (syntax, depth, a number out of range) is this one error.
    std::string error;
    std::optional<nlohmann::json> parsed = JsonText::Parse(text, &error);
    if (!parsed) throw std::invalid_argument("input actions: " + error);
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) throw std::invalid_argument("input actions: the description is not an object");
    auto asset = std::make_unique<InputActionAsset>(Str(j, "name"));
    if (auto maps = j.find("maps"); maps != j.end()) {
        if (!maps->is_array()) throw std::invalid_argument("input actions: \"maps\" is not a list");
        for (const auto& m : *maps) {
            if (!m.is_object()) throw std::invalid_argument("input actions: a map is not an object");
            // The reference stays valid while later maps are added, because the vector holds
            // pointers and its growth does not move the map itself.
            InputActionMap& map = asset->AddActionMap(Str(m, "name"), Str(m, "id"));
            // From here down the reading is lenient: a list of the wrong type is passed over and
            // so are entries that are not objects, whereas a malformed map throws.
            if (auto actions = m.find("actions"); actions != m.end() && actions->is_array()) {
                for (const auto& a : *actions) {
                    if (!a.is_object()) continue;
                    InputAction& action = map.AddAction(Str(a, "name"), TypeFrom(Str(a, "type")), Str(a, "id"));
                    action.expectedControlType = Str(a, "expectedControlType");
                    action.processors = Str(a, "processors");
                    action.interactions = Str(a, "interactions");
                    action.initialStateCheck = Bool(a, "initialStateCheck");
                }
            }
            if (auto bindings = m.find("bindings"); bindings != m.end() && bindings->is_array()) {
                for (const auto& b : *bindings) {
                    if (!b.is_object()) continue;
                    InputBinding binding;
                    binding.name = Str(b, "name");
                    binding.id = Str(b, "id");
                    binding.path = Str(b, "path");
                    binding.interactions = Str(b, "interactions");
                    binding.processors = Str(b, "processors");
                    binding.groups = Str(b, "groups");
                    binding.action = Str(b, "action");
                    binding.isComposite = Bool(b, "isComposite");
                    binding.isPartOfComposite = Bool(b, "isPartOfComposite");
                    // The action is kept as plain text and not checked here; FindBinding resolves
                    // it when asked, so bindings may name actions that do not exist.
                    map.AddBinding(std::move(binding));
                }
            }
        }
    }
    if (auto schemes = j.find("controlSchemes"); schemes != j.end() && schemes->is_array()) {
        for (const auto& s : *schemes)
            if (s.is_object()) asset->schemes_.push_back(ControlScheme{Str(s, "name"), Str(s, "bindingGroup")});
    }
    return asset;
}

InputActionMap& InputActionAsset::AddActionMap(std::string name, std::string id) {
    maps_.push_back(std::make_unique<InputActionMap>(std::move(name), std::move(id)));
    // This back pointer is how the map reaches the asset's binding mask when it has none of its
    // own.
    maps_.back()->asset_ = this;
    return *maps_.back();
}

// Names are compared without case, ids exactly. An empty id is skipped, otherwise an empty query
// would match each map that was given no id.
InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
    for (const auto& m : maps_)
        if (SameIgnoringCase(m->name(), nameOrId) || (!m->id().empty() && m->id() == nameOrId)) return m.get();
    if (throwIfNotFound) throw std::out_of_range("no action map '" + std::string(nameOrId) + "'");
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    // Splits at the first slash: "Player/Jump" looks for "Jump" in map "Player". The inner lookups
    // do not throw, so a failure reaches the throw below, which reports the whole text. Text with
    // a slash is not tried as a bare action name.
    if (const auto slash = nameOrId.find('/'); slash != std::string_view::npos) {
        if (InputActionMap* m = FindActionMap(nameOrId.substr(0, slash)))
            if (InputAction* a = m->FindAction(nameOrId.substr(slash + 1))) return a;
    } else {
        for (const auto& m : maps_)
            if (InputAction* a = m->FindAction(nameOrId)) return a;
    }
    if (throwIfNotFound) throw std::out_of_range("no action '" + std::string(nameOrId) + "'");
    return nullptr;
}

// The index runs on across maps: with three bindings in the first map, a match on the second
// binding of the next map returns 4. The action can be null beside a valid index, when the binding
// names no action of its own map.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    int index = 0;
    action = nullptr;
    for (const auto& m : maps_) {
        for (const auto& b : m->bindings()) {
            if (b.Matches(mask)) {
                action = m->FindAction(b.action);
                return index;
            }
            ++index;
        }
    }
    return -1;
}

// Compares addresses without dereferencing the argument, so null simply gives false.
bool InputActionAsset::Contains(const InputAction* action) const {
    for (const auto& m : maps_)
        for (const auto& a : m->actions())
            if (a.get() == action) return true;
    return false;
}

// The pointers are borrowed; the maps keep ownership, so they must not outlive the asset.
std::vector<InputAction*> InputActionAsset::actions() const {
    std::vector<InputAction*> out;
    for (const auto& m : maps_)
        for (const auto& a : m->actions()) out.push_back(a.get());
    return out;
}

// Copies in the same order FindBinding counts, so its index can be used on this list.
std::vector<InputBinding> InputActionAsset::bindings() const {
    std::vector<InputBinding> out;
    for (const auto& m : maps_) out.insert(out.end(), m->bindings().begin(), m->bindings().end());
    return out;
}

void InputActionAsset::Enable() {
    for (auto& m : maps_) m->Enable();
}

// Also run from the destructor, whose body executes before maps_ is destroyed, so handlers of
// canceled still find the actions alive.
void InputActionAsset::Disable() {
    for (auto& m : maps_) m->Disable();
}

}  // namespace engine
