/*
 * Checks the account, keeps the player's data and opens help either as a web page or as a form.
 * Install must succeed first: until then Login returns false and Open does nothing. A form sends
 * its messages back through self_ to KeepMessage, which appends them to a file.
 */
#include "sdk/supportdesk/DesktopSupportDesk.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Redact.h"
#include "engine/platform/AppSettings.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/storage/DataFolder.h"

namespace sdk {

namespace {
DesktopSupportDesk::FormPresenter& Presenter() {
    static DesktopSupportDesk::FormPresenter presenter;
    return presenter;
}
}  // namespace

void DesktopSupportDesk::SetFormPresenter(FormPresenter presenter) { Presenter() = std::move(presenter); }

void DesktopSupportDesk::Install(const std::string& platformId, const std::string& domain, const ConfigMap& config) {
    auto key = config.find("apiKey");
    // A key that is not a string, or is empty, counts as absent.
    const bool hasKey = key != config.end() && std::holds_alternative<std::string>(key->second) &&
                        !std::get<std::string>(key->second).empty();
    // All three absent is accepted; a partial account is not. A key alone fails the next check,
    // and an id and domain without a key fail the last one. A throw leaves installed_ as it was.
    if (platformId.empty() && domain.empty() && !hasKey) {
        installed_ = true;  // no account: the desk's own FAQ and contact form
        return;
    }
    if (platformId.empty() || domain.empty()) {
        throw std::runtime_error("the support desk account is not configured");
    }
    if (!hasKey) throw std::runtime_error("the support desk has no API key");
    installed_ = true;
}

bool DesktopSupportDesk::Login(const std::map<std::string, std::string>& userData) {
    auto id = userData.find("userId");
    if (!installed_ || id == userData.end() || id->second.empty()) return false;
    // Replaces the earlier data as a whole; a refused login leaves it untouched.
    user_ = userData;
    return true;
}

void DesktopSupportDesk::Open(const char* setting, FormKind kind) {
    if (!installed_) return;
    const std::string address = engine::AppSettings::Current().GetString(setting);
    // A configured page wins, even when a presenter is set.
    if (!address.empty()) {
        engine::PlatformBridge::Current().OpenUrl(address);
        return;
    }
    if (!Presenter()) return;
    // Once the desk is destroyed *self is null, so a form still open gets false and can tell that
    // its message was not kept.
    Presenter()(kind, [self = self_](const std::string& message) { return *self && (*self)->KeepMessage(message); });
}

bool DesktopSupportDesk::KeepMessage(const std::string& message) {
    const auto find = [this](const char* key) {
        auto it = user_.find(key);
        return it == user_.end() ? std::string() : it->second;
    };
    // The player is named by the masked id, as everywhere the game keeps or shows it.
    const nlohmann::json line{{"time", engine::PlatformBridge::Current().UtcNowUnixSeconds()},
                              {"userId", engine::MaskIdentifier(find("userId"))},
                              {"message", message}};
    // Binary mode keeps the line ending a single '\n' on every platform.
    std::ofstream out(engine::DataFolder::Combine(kMessagesFileName), std::ios::app | std::ios::binary);
    // An indent of -1 writes compact JSON and line breaks in the message are escaped, so each
    // message stays on one line. The replace handler substitutes invalid UTF-8, where the default
    // would throw.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushed before the test so that a failed write shows in the stream state; a file that did
    // not open also gives false.
    return static_cast<bool>(out.flush());
}

void DesktopSupportDesk::ShowFAQs(const ConfigMap&) { Open("supportDesk.faqAddress", FormKind::Faq); }

void DesktopSupportDesk::ShowConversation(const ConfigMap&) {
    Open("supportDesk.conversationAddress", FormKind::Contact);
}

}  // namespace sdk
