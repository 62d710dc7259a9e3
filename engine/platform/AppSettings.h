#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// The build's settings: service hosts, identifiers and keys that must not live in the code.
// Defaults come from assets/settings.json; a settings.json in the data folder overrides any of
// them (objects are merged key by key). Values are never logged: a file that cannot be read is
// reported by its path and position only.
class AppSettings {
public:
    AppSettings() = default;
    explicit AppSettings(nlohmann::json root);

    // The settings of the running program, loaded on first use.
    static const AppSettings& Current();
    // Whether the settings have been loaded or set (Current would not read the files).
    static bool IsLoaded();
    // Reads the files again (after the data folder or the asset folder changed).
    static void Reload();
    // Replaces the current settings (tests).
    static void SetCurrent(AppSettings settings);
    // Counts the loads and replacements, for those that keep what they read from the settings.
    static unsigned Generation();

    static AppSettings Load(const std::string& defaultsPath, const std::string& overridePath);

    // A value by dotted path ("cloudSave.host"); the fallback when missing or not a string.
    std::string GetString(std::string_view path, std::string_view fallback = {}) const;
    std::vector<std::string> GetStringList(std::string_view path) const;
    bool Has(std::string_view path) const;

private:
    const nlohmann::json* Find(std::string_view path) const;
    nlohmann::json root_ = nlohmann::json::object();
};

}  // namespace engine
