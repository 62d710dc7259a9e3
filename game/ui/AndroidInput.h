#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/InputActionAsset.h"

namespace game {

// The game's own input actions: one map "UI" with one button action "Back" on the escape key,
// which is how the Android back key arrives. Each user keeps its own wrapper (and so its own
// asset), enabled while the user is enabled. The description is the asset file
// "input/AndroidInput.inputactions"; a wrapper starts disabled.
class AndroidInput {
public:
    static constexpr const char* kAssetFile = "input/AndroidInput.inputactions";

    using CallbackContext = engine::InputActionCallbackContext;

    // A receiver of every phase of the UI map's actions.
    class IUIActions {
    public:
        virtual ~IUIActions() = default;
        virtual void OnBack(const CallbackContext& context) = 0;
    };

    // A view of the "UI" map.
    class UIActions {
    public:
        explicit UIActions(AndroidInput& wrapper) : m_Wrapper(&wrapper) {}

        engine::InputAction& Back() const { return *m_Wrapper->m_UI_Back; }
        engine::InputActionMap& Get() const { return *m_Wrapper->m_UI; }
        operator engine::InputActionMap&() const { return Get(); }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().enabled(); }

        // Registers a receiver once, on the started, performed and canceled events of Back.
        void AddCallbacks(IUIActions* instance) const;
        void RemoveCallbacks(IUIActions* instance) const;
        // Leaves only this receiver (none, when null).
        void SetCallbacks(IUIActions* instance) const;

    private:
        void UnregisterCallbacks(IUIActions* instance) const;

        AndroidInput* m_Wrapper;
    };

    // Reads the description; throws std::out_of_range when it lacks the map or the action (and
    // std::invalid_argument when it is not a description at all).
    AndroidInput();
    // Builds from a given description, for the same checks.
    explicit AndroidInput(std::string_view json);
    ~AndroidInput() = default;
    AndroidInput(const AndroidInput&) = delete;
    AndroidInput& operator=(const AndroidInput&) = delete;

    engine::InputActionAsset& asset() const { return *asset_; }
    // Destroys the asset; the wrapper is unusable afterwards.
    void Dispose();

    std::optional<engine::InputBinding> bindingMask() const { return asset_->bindingMask; }
    void SetBindingMask(std::optional<engine::InputBinding> mask) { asset_->bindingMask = std::move(mask); }
    std::optional<std::vector<std::string>> devices() const { return asset_->devices; }
    void SetDevices(std::optional<std::vector<std::string>> devices) { asset_->devices = std::move(devices); }
    const std::vector<engine::InputActionAsset::ControlScheme>& controlSchemes() const {
        return asset_->controlSchemes();
    }

    bool Contains(const engine::InputAction* action) const { return asset_->Contains(action); }
    // The asset's actions, for enumeration.
    std::vector<engine::InputAction*> GetEnumerator() const { return asset_->actions(); }
    void Enable() { asset_->Enable(); }
    void Disable() { asset_->Disable(); }
    std::vector<engine::InputBinding> bindings() const { return asset_->bindings(); }
    engine::InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const {
        return asset_->FindAction(actionNameOrId, throwIfNotFound);
    }
    int FindBinding(const engine::InputBinding& mask, engine::InputAction*& action) const {
        return asset_->FindBinding(mask, action);
    }

    UIActions UI() { return UIActions(*this); }

    // What a user does in its enable callback: enables the actions and calls onBack on every
    // performed Back, once however often it is called. StopListening undoes both.
    void ListenForBack(std::function<void()> onBack);
    void StopListening();

    // The description as shipped, or nullopt when the file cannot be read.
    static std::optional<std::string> LoadDescription();

private:
    struct Registration {
        IUIActions* receiver;
        engine::Subscription started, performed, canceled;
    };

    std::unique_ptr<engine::InputActionAsset> asset_;
    engine::InputActionMap* m_UI = nullptr;
    std::vector<IUIActions*> m_UIActionsCallbackInterfaces;
    std::vector<Registration> registrations_;
    engine::InputAction* m_UI_Back = nullptr;
    engine::Subscription backListener_;
};

}  // namespace game
