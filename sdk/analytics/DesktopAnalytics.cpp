#include "sdk/analytics/DesktopAnalytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/storage/DataFolder.h"

namespace sdk {

void DesktopAnalytics::LogEvent(const std::string& name, std::span<const AnalyticsParameter> parameters) {
    if (!enabled_) return;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : parameters) {
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    nlohmann::ordered_json line;
    line["time"] = engine::PlatformBridge::Current().UtcNowUnixSeconds();
    line["name"] = name;
    line["parameters"] = std::move(params);
    // Invalid UTF-8 in a name or value is replaced, so a line is always valid JSON.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The file stays open between events (a run sends many), and is opened again when the data
    // folder changes, which its name alone tells, or after it could not be written.
    const std::string& folder = engine::DataFolder::CurrentPath();
    if (!out_.is_open() || !out_ || folder != openFolder_) {
        out_.close();
        out_.clear();
        openFolder_ = folder;
        out_.open(engine::DataFolder::Combine(kFileName), std::ios::app | std::ios::binary);
    }
    out_ << text << '\n';
    out_.flush();
    if (!out_ && !warned_) {
        warned_ = true;
        engine::Debug::LogWarning("Analytics events cannot be written to the data folder.");
    }
}

}  // namespace sdk
