#include "game/base/CustomLogger.h"

#include <algorithm>
#include <memory>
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
unsigned g_registeredVersion = 0;  // under RegistryMutex

// What every line is searched for, kept until an identifier is registered or the settings change:
// every log line passes here up to three times.
struct GuardedValues {
    unsigned registered = ~0u;
    bool settingsLoaded = false;
    unsigned settingsGeneration = 0;
    std::shared_ptr<const std::vector<std::string>> values;
};
GuardedValues g_guarded;  // under RegistryMutex

std::shared_ptr<const std::vector<std::string>> Guarded() {
    // Settings not loaded yet hold no key that a line could contain; loading them from here would
    // read the files early (and log while doing so).
    const bool loaded = engine::AppSettings::IsLoaded();
    const unsigned generation = loaded ? engine::AppSettings::Generation() : 0;
    std::vector<std::string> values;
    unsigned registered = 0;
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        if (g_guarded.values && g_guarded.registered == g_registeredVersion && g_guarded.settingsLoaded == loaded &&
            g_guarded.settingsGeneration == generation)
            return g_guarded.values;
        values = Registered();
        registered = g_registeredVersion;
    }
    if (loaded) {
        const engine::AppSettings& settings = engine::AppSettings::Current();
        for (const char* path : kSecretSettings) {
            std::string key = settings.GetString(path);
            if (key.size() >= CustomLogger::kMinGuardedLength) values.push_back(std::move(key));
        }
    }
    // Longest first, so a value that contains another is masked whole.
    std::sort(values.begin(), values.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    auto shared = std::make_shared<const std::vector<std::string>>(std::move(values));
    std::lock_guard<std::mutex> lock(RegistryMutex());
    g_guarded = {registered, loaded, generation, shared};
    return shared;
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
    if (std::find(ids.begin(), ids.end(), value) == ids.end()) {
        ids.emplace_back(value);
        ++g_registeredVersion;
    }
}

std::string CustomLogger::Masked(std::string_view text) {
    const auto guarded = Guarded();
    const std::vector<std::string>& values = *guarded;
    if (values.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    // From left to right, the leftmost occurrence of any value next; at one position the longest
    // (first in the list) wins. A mask that was written is never searched again.
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t at = std::string_view::npos;
        const std::string* hit = nullptr;
        for (const std::string& v : values) {
            const std::size_t p = text.find(v, i);
            if (p < at) {
                at = p;
                hit = &v;
            }
        }
        if (!hit) break;
        out.append(text.substr(i, at - i));
        out += engine::MaskIdentifier(*hit);
        i = at + hit->size();
    }
    if (i < text.size()) out.append(text.substr(i));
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
