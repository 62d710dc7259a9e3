#include "sdk/crash/DesktopCrashReports.h"

#include <filesystem>
#include <fstream>

#include "engine/platform/PlatformBridge.h"
#include "engine/storage/DataFolder.h"

namespace sdk {

namespace {

std::string Stamp() {
    const auto t = engine::PlatformBridge::Current().UtcNowUnixSeconds();
    return std::to_string(t);
}

}  // namespace

void DesktopCrashReports::Append(const std::string& entry) {
    if (!enabled_) return;
    std::string text = Stamp() + " " + entry;
    if (text.empty() || text.back() != '\n') text += '\n';
    // One entry larger than the whole log keeps its head only.
    if (text.size() > maxBytes_) {
        text.resize(maxBytes_ > 1 ? maxBytes_ - 1 : 0);
        text += '\n';
    }
    const std::filesystem::path path = engine::DataFolder::Combine(kFileName);
    std::error_code ec;
    const auto size = std::filesystem::exists(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    bool truncate = false;
    if (!ec && size > 0 && size + text.size() > maxBytes_) {
        std::filesystem::rename(path, engine::DataFolder::Combine(kOldFileName), ec);
        truncate = static_cast<bool>(ec);  // could not keep the old log: start over rather than grow
    }
    std::ofstream out(path, (truncate ? std::ios::trunc : std::ios::app) | std::ios::binary);
    out << text;
}

void DesktopCrashReports::Log(const std::string& message) { Append("[log] " + message); }

void DesktopCrashReports::LogException(const CrashException& exception) {
    std::string entry = "[exception] " + exception.message;
    if (!exception.stackTrace.empty()) entry += "\n" + exception.stackTrace;
    Append(entry);
}

void DesktopCrashReports::SetCustomKey(const std::string& key, const std::string& value) {
    Append("[key] " + key + " = " + value);
}

}  // namespace sdk
