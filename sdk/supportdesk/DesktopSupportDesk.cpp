#include "sdk/supportdesk/DesktopSupportDesk.h"

#include <stdexcept>

#include "engine/platform/AppSettings.h"
#include "engine/platform/PlatformBridge.h"

namespace sdk {

void DesktopSupportDesk::Install(const std::string& platformId, const std::string& domain, const ConfigMap& config) {
    if (platformId.empty() || domain.empty()) {
        throw std::runtime_error("the support desk account is not configured");
    }
    auto key = config.find("apiKey");
    if (key == config.end() || !std::holds_alternative<std::string>(key->second) ||
        std::get<std::string>(key->second).empty()) {
        throw std::runtime_error("the support desk has no API key");
    }
    installed_ = true;
}

bool DesktopSupportDesk::Login(const std::map<std::string, std::string>& userData) {
    auto id = userData.find("userId");
    if (!installed_ || id == userData.end() || id->second.empty()) return false;
    user_ = userData;
    return true;
}

void DesktopSupportDesk::Open(const char* setting) {
    if (!installed_) return;
    const std::string address = engine::AppSettings::Current().GetString(setting);
    if (!address.empty()) engine::PlatformBridge::Current().OpenUrl(address);
}

void DesktopSupportDesk::ShowFAQs(const ConfigMap&) { Open("supportDesk.faqAddress"); }

void DesktopSupportDesk::ShowConversation(const ConfigMap&) { Open("supportDesk.conversationAddress"); }

}  // namespace sdk
