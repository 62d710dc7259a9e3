#include "game/base/CustomLogger.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Redact.h"
#include "engine/platform/AppSettings.h"
#include "game/base/ReleaseController.h"

namespace game {

namespace {

// The settings that hold keys. They are read on every use, since the settings may be reloaded.
constexpr const char* kSecretSettings[] = {"cloudSave.apiKey", "supportDesk.apiKey"};

// The analytics start-up may log from a worker thread.
std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& Registered() {
    static std::vector<std::string> ids;
    return ids;
}

std::vector<std::string> Guarded() {
    std::vector<std::string> values;
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        values = Registered();
    }
    // Settings not loaded yet hold no key that a line could contain; loading them from here would
    // read the files early (and log while doing so).
    if (engine::AppSettings::IsLoaded()) {
        const engine::AppSettings& settings = engine::AppSettings::Current();
        for (const char* path : kSecretSettings) {
            std::string key = settings.GetString(path);
            if (key.size() >= CustomLogger::kMinGuardedLength) values.push_back(std::move(key));
        }
    }
    // Longest first, so a value that contains another is masked whole.
    std::sort(values.begin(), values.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return values;
}

// Lines the engine writes itself (exceptions, warnings) pass the same guard as the game's.
const bool kEngineLinesGuarded = [] {
    engine::Debug::SetLineFilter([](const std::string& line) { return CustomLogger::Masked(line); });
    return true;
}();

}  // namespace

void CustomLogger::RegisterIdentifier(std::string_view value) {
    if (value.size() < kMinGuardedLength) return;
    std::lock_guard<std::mutex> lock(RegistryMutex());
    std::vector<std::string>& ids = Registered();
    if (std::find(ids.begin(), ids.end(), value) == ids.end()) ids.emplace_back(value);
}

std::string CustomLogger::Masked(std::string_view text) {
    const std::vector<std::string> values = Guarded();
    if (values.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    // One pass from left to right: a mask that was written is never searched again.
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string* hit = nullptr;
        for (const std::string& v : values) {
            if (text.compare(i, v.size(), v) == 0) {
                hit = &v;
                break;
            }
        }
        if (hit) {
            out += engine::MaskIdentifier(*hit);
            i += hit->size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

void CustomLogger::Log(const std::string& caller, const std::string& message) {
    const std::string line = Masked("[" + caller + "] " + message);
    if (!ReleaseController::IsRelease()) engine::Debug::Log(line);
    OnLine().Raise(line);
}

engine::Event<const std::string&>& CustomLogger::OnLine() {
    static engine::Event<const std::string&> event;
    return event;
}

}  // namespace game
