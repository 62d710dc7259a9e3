#include "game/ui/AndroidInput.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"

namespace game {

std::optional<std::string> AndroidInput::LoadDescription() {
    return engine::Files::ReadAllText(engine::Resources::AssetPath(kAssetFile));
}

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
    if (backListener_ || !m_UI_Back) return;
    Enable();
    backListener_ = m_UI_Back->performed.Subscribe([onBack = std::move(onBack)](const CallbackContext&) { onBack(); });
}

void AndroidInput::StopListening() {
    if (!backListener_) return;
    m_UI_Back->performed.Unsubscribe(*backListener_);
    backListener_.reset();
    Disable();
}

void AndroidInput::Dispose() {
    backListener_.reset();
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
    const engine::EventToken started = back.started.Subscribe(forward);
    const engine::EventToken performed = back.performed.Subscribe(forward);
    const engine::EventToken canceled = back.canceled.Subscribe(forward);
    m_Wrapper->registrations_.push_back({instance, started, performed, canceled});
}

void AndroidInput::UIActions::UnregisterCallbacks(IUIActions* instance) const {
    auto& regs = m_Wrapper->registrations_;
    engine::InputAction& back = Back();
    for (auto it = regs.begin(); it != regs.end();) {
        if (it->receiver != instance) {
            ++it;
            continue;
        }
        back.started.Unsubscribe(it->started);
        back.performed.Unsubscribe(it->performed);
        back.canceled.Unsubscribe(it->canceled);
        it = regs.erase(it);
    }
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
    for (IUIActions* receiver : list) UnregisterCallbacks(receiver);
    list.clear();
    AddCallbacks(instance);
}

}  // namespace game
