/*
 * Builds the input asset from a JSON description and delivers its Back action in two independent
 * ways: to a single callback, or to receiver objects that get all three phases. The subscriptions
 * are held as members, and dropping one ends its delivery. The map and action pointers are
 * borrowed from the asset and are valid only while it lives.
 */
#include "game/ui/AndroidInput.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"

namespace game {

std::optional<std::string> AndroidInput::LoadDescription() {
    return engine::Files::ReadAllText(engine::Resources::AssetPath(kAssetFile));
}

// The lambda runs before the delegated constructor, and its string lives until that constructor
// returns, as the string_view needs. An unreadable file becomes an empty object, so the lookup of
// the UI map then throws.
AndroidInput::AndroidInput() : AndroidInput([] {
    std::optional<std::string> text = LoadDescription();
    if (!text) {
        engine::Debug::LogError(std::string("The input actions \"") + kAssetFile + "\" could not be read.");
        return std::string("{}");
    }
    return *text;
}()) {}

AndroidInput::AndroidInput(std::string_view json) : asset_(engine::InputActionAsset::FromJson(json)) {
    m_UI = asset_->FindActionMap("UI", true);
    m_UI_Back = m_UI->FindAction("Back", true);
}

void AndroidInput::ListenForBack(std::function<void()> onBack) {
    // A second call keeps the first callback and drops the new one. After Dispose the null action
    // ends the call here.
    if (backListener_ || !m_UI_Back) return;
    Enable();
    backListener_ = m_UI_Back->performed.Subscribe([onBack = std::move(onBack)](const CallbackContext&) { onBack(); });
}

void AndroidInput::StopListening() {
    // Without a listener nothing is disabled, so actions enabled through Enable alone stay
    // enabled.
    if (!backListener_) return;
    backListener_.Reset();
    Disable();
}

void AndroidInput::Dispose() {
    // Subscriptions are dropped before the asset that owns their events.
    backListener_.Reset();
    registrations_.clear();
    m_UIActionsCallbackInterfaces.clear();
    m_UI = nullptr;
    m_UI_Back = nullptr;
    asset_.reset();
}

void AndroidInput::UIActions::AddCallbacks(IUIActions* instance) const {
    auto& list = m_Wrapper->m_UIActionsCallbackInterfaces;
    if (!instance || std::find(list.begin(), list.end(), instance) != list.end()) return;
    list.push_back(instance);
    engine::InputAction& back = Back();
    auto forward = [instance](const CallbackContext& context) { instance->OnBack(context); };
    m_Wrapper->registrations_.push_back(
        {instance, back.started.Subscribe(forward), back.performed.Subscribe(forward), back.canceled.Subscribe(forward)});
}

void AndroidInput::UIActions::UnregisterCallbacks(IUIActions* instance) const {
    auto& regs = m_Wrapper->registrations_;
    std::erase_if(regs, [instance](const Registration& r) { return r.receiver == instance; });
}

void AndroidInput::UIActions::RemoveCallbacks(IUIActions* instance) const {
    auto& list = m_Wrapper->m_UIActionsCallbackInterfaces;
    auto it = std::find(list.begin(), list.end(), instance);
    if (it == list.end()) return;
    list.erase(it);
    UnregisterCallbacks(instance);
}

void AndroidInput::UIActions::SetCallbacks(IUIActions* instance) const {
    auto& list = m_Wrapper->m_UIActionsCallbackInterfaces;
    // UnregisterCallbacks leaves the list alone, so it can be walked here; RemoveCallbacks would
    // erase from it during the loop.
    for (IUIActions* receiver : list) UnregisterCallbacks(receiver);
    list.clear();
    AddCallbacks(instance);
}

}  // namespace game
