/*
 * Connects the game to the support desk SDK and keeps a bounded buffer of recent engine log lines.
 * Awake subscribes to the log first, then installs the SDK and starts a coroutine that logs the
 * player in after a short wait. The two show methods fetch the SDK instance again on every call
 * and give up with a log line when there is none. An installation that fails with a std::exception
 * ends in the log and does not leave Awake.
 */
#include "game/services/SupportDeskManager.h"

#include <exception>
#include <map>
#include <stdexcept>

#include "engine/core/Redact.h"
#include "engine/platform/AppSettings.h"
#include "game/base/CustomLogger.h"
#include "game/base/ReleaseController.h"
#include "game/progression/CloudSaveManager.h"
#include "game/services/LogText.h"
#include "sdk/supportdesk/SupportDesk.h"

namespace game {

namespace {
constexpr const char* kCaller = "SupportDeskManager";

const char* KindName(engine::LogType type) {
    switch (type) {
        case engine::LogType::Log: return "Log";
        case engine::LogType::Warning: return "Warning";
        case engine::LogType::Error: return "Error";
        case engine::LogType::Assert: return "Assert";
        case engine::LogType::Exception: return "Exception";
    }
    // Reached only by a value outside the listed kinds, which is then labelled as a plain log
    // line.
    return "Log";
}

// Cuts whitespace from both ends: " 42\n" has its first kept character at 1 and its last at 2,
// which gives "42". A text of whitespace alone returns early, because substr throws when it is
// given npos as its start.
std::string Trimmed(const std::string& s) {
    const char* space = " \t\r\n\f\v";
    const auto first = s.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}
}  // namespace

void SupportDeskManager::Awake() {
    // Subscribed before the installation, so engine messages raised while it runs are kept too.
    logLines = engine::Debug::logMessageReceived().Subscribe(
        [self = engine::Ref<SupportDeskManager>(this)](const std::string& text, const std::string&, engine::LogType type) {
            if (self) self->HandleLog(text, type);
        });
    try {
        CustomLogger::Log(kCaller, "Initializing the support desk...");
        sdk::SupportDesk* desk = sdk::SupportDesk::Instance();
        // Thrown to reach the handler below, which logs it; the login coroutine is then not
        // started.
        if (!desk) throw std::runtime_error("the support desk SDK is not available");
        const engine::AppSettings& settings = engine::AppSettings::Current();
        // The key goes to the SDK only; it is never logged. The SDK's own logging is for testing
        // builds: a release keeps it quiet.
        const sdk::SupportDesk::ConfigMap config{{"enableLogging", !ReleaseController::IsRelease()},
                                                 {"apiKey", settings.GetString("supportDesk.apiKey")}};
        CustomLogger::Log(kCaller, "Installing the support desk for Android...");
        desk->Install(settings.GetString("supportDesk.platformId"), settings.GetString("supportDesk.domain"), config);
        StartCoroutine(StartSupportDeskLogin());
    } catch (const std::exception& e) {
        CustomLogger::Log(kCaller, std::string("Support desk installation failed: ") + e.what());
    }
}

void SupportDeskManager::HandleLog(const std::string& text, engine::LogType type) {
    logMessages.push_back(std::string("[") + KindName(type) + "] " + text);
    while (static_cast<int>(logMessages.size()) > maxLogMessages && !logMessages.empty()) logMessages.pop_front();
}

engine::Routine SupportDeskManager::StartSupportDeskLogin() {
    co_await engine::WaitForSeconds{1.0f};
    // Looked up after the wait, so a manager that registers itself within that second is still
    // found.
    CloudSaveManager* cloud = CloudSaveManager::Instance.get();
    if (!cloud) {
        CustomLogger::Log(kCaller, "CloudSaveManager not found; the support desk login is skipped.");
        co_return;
    }
    const std::string id = Trimmed(cloud->UserId());
    // An id of "a1" gives the userId "a1" and the userName "Player_a1". An id that is empty after
    // trimming is not held back.
    const std::map<std::string, std::string> userData{{"userId", id}, {"userName", "Player_" + id}};
    std::string shown;
    // The line names the values by their masks: both carry the user id.
    for (const auto& [key, value] : userData) {
        if (!shown.empty()) shown += ", ";
        shown += "[" + key + ", " + engine::MaskIdentifier(value) + "]";
    }
    CustomLogger::Log(kCaller, "Logging in to the support desk with user data: " + shown);
    sdk::SupportDesk* desk = sdk::SupportDesk::Instance();
    // The && keeps Login from being called on a null instance; a missing SDK is logged as a failed
    // login.
    const bool loggedIn = desk && desk->Login(userData);
    CustomLogger::Log(kCaller, "Support desk login result: " + logtext::Bool(loggedIn));
}

void SupportDeskManager::ShowFAQs() {
    CustomLogger::Log(kCaller, "ShowFAQs: Triggered ShowFAQs call.");
    sdk::SupportDesk* desk = sdk::SupportDesk::Instance();
    if (!desk) {
        CustomLogger::Log(kCaller, "ShowFAQs: the support desk SDK instance is missing.");
        return;
    }
    desk->ShowFAQs({});
    CustomLogger::Log(kCaller, "ShowFAQs: Called native ShowFAQs.");
}

void SupportDeskManager::StartConversation() {
    CustomLogger::Log(kCaller, "StartConversation: Triggered StartConversation call.");
    sdk::SupportDesk* desk = sdk::SupportDesk::Instance();
    if (!desk) {
        CustomLogger::Log(kCaller, "StartConversation: the support desk SDK instance is missing.");
        return;
    }
    desk->ShowConversation({});
    CustomLogger::Log(kCaller, "StartConversation: Called native ShowConversation.");
}

}  // namespace game
