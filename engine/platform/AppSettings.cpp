/*
 * Loads settings from two JSON files, merges the second over the first and answers lookups by
 * dotted path. The running program's settings sit in one shared slot, which the first Current call
 * fills and Reload or SetCurrent replaces. Each replacement raises a counter, so code that keeps
 * values can tell that they are old. A file that cannot be used counts as an empty object, so
 * lookups then give their fallbacks instead of failing.
 */
#include "engine/platform/AppSettings.h"

#include <atomic>
#include <memory>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/Resources.h"

namespace engine {

namespace {

std::atomic<unsigned> g_generation{0};

// Filling the slot again destroys the settings it held, so a reference from Current is good only
// until the next Reload or SetCurrent.
std::unique_ptr<AppSettings>& Slot() {
    static std::unique_ptr<AppSettings> current;
    return current;
}

// Reads one settings file; a missing file is an empty object. A file that cannot be read whole
// (not JSON, nested too deep, a number out of range, not an object) is reported in one line by
// its path only, since the text may hold keys; the data folder's own file is then kept aside, so
// the next start does not stumble over it again.
nlohmann::json ReadFile(const std::string& path, bool required) {
    auto text = Files::ReadAllText(path);
    if (!text) {
        if (required) Debug::LogWarning("Settings file not found: " + path);
        return nlohmann::json::object();
    }
    auto parsed = JsonText::Parse(*text);
    if (parsed && parsed->is_object()) return std::move(*parsed);
    std::string line = "Settings file could not be read: " + path;
    if (!required) {
        const auto kept = Files::KeepAside(path);
        line += kept ? " (kept as " + *kept + ")" : " (could not be moved aside)";
    }
    Debug::LogWarning(line + "; its values are not used.");
    return nlohmann::json::object();
}

// Only two objects merge, at any depth; an array, a plain value or a null from `over` replaces the
// old value whole. {"a":{"x":1,"y":2}} with {"a":{"x":5}} over it gives {"a":{"x":5,"y":2}}.
void Merge(nlohmann::json& into, const nlohmann::json& over) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        if (it->is_object() && into.contains(it.key()) && into[it.key()].is_object()) {
            Merge(into[it.key()], *it);
        } else {
            into[it.key()] = *it;
        }
    }
}

}  // namespace

AppSettings::AppSettings(nlohmann::json root) : root_(root.is_object() ? std::move(root) : nlohmann::json::object()) {}

const AppSettings& AppSettings::Current() {
    auto& slot = Slot();
    if (!slot) Reload();
    return *slot;
}

bool AppSettings::IsLoaded() { return Slot() != nullptr; }

void AppSettings::Reload() {
    Slot() = std::make_unique<AppSettings>(
        Load(Resources::AssetPath("settings.json"), DataFolder::Combine("settings.json")));
    // Raised after the slot is filled, so a reader that sees the new count finds the new settings
    // there.
    ++g_generation;
}

void AppSettings::SetCurrent(AppSettings settings) {
    Slot() = std::make_unique<AppSettings>(std::move(settings));
    ++g_generation;
}

unsigned AppSettings::Generation() { return g_generation; }

AppSettings AppSettings::Load(const std::string& defaultsPath, const std::string& overridePath) {
    nlohmann::json root = ReadFile(defaultsPath, true);
    Merge(root, ReadFile(overridePath, false));
    return AppSettings(std::move(root));
}

// Takes one key per round: "cloudSave.host" looks up cloudSave, then host inside it. A missing
// key, or a value that is not an object with keys still to go, gives null; an empty path gives the
// root.
const nlohmann::json* AppSettings::Find(std::string_view path) const {
    const nlohmann::json* node = &root_;
    while (!path.empty()) {
        const auto dot = path.find('.');
        const std::string key(path.substr(0, dot));
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    }
    return node;
}

std::string AppSettings::GetString(std::string_view path, std::string_view fallback) const {
    const nlohmann::json* v = Find(path);
    return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

// A single non-empty string counts as a list of one. Array items that are not strings are dropped,
// and any other value gives an empty list.
std::vector<std::string> AppSettings::GetStringList(std::string_view path) const {
    std::vector<std::string> out;
    const nlohmann::json* v = Find(path);
    if (!v) return out;
    if (v->is_string()) {
        if (!v->get_ref<const std::string&>().empty()) out.push_back(v->get<std::string>());
        return out;
    }
    if (!v->is_array()) return out;
    for (const auto& item : *v)
        if (item.is_string()) out.push_back(item.get<std::string>());
    return out;
}

bool AppSettings::Has(std::string_view path) const { return Find(path) != nullptr; }

}  // namespace engine
