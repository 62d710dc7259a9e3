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
    // Every log line comes here, so the file stays open between entries and its size is counted
    // rather than asked for; it is reopened when the data folder changes, which is told by the
    // folder's name alone (no file-system call for a line).
    const std::string& folder = engine::DataFolder::CurrentPath();
    if (!out_.is_open() || folder != openFolder_) {
        out_.close();
        openFolder_ = folder;
        openPath_ = engine::DataFolder::Combine(kFileName);  // makes sure the folder exists
        std::error_code ec;
        const auto size = std::filesystem::exists(openPath_, ec) ? std::filesystem::file_size(openPath_, ec) : 0;
        size_ = ec ? 0 : size;
        out_.open(openPath_, std::ios::app | std::ios::binary);
    }
    if (size_ > 0 && size_ + text.size() > maxBytes_) {
        out_.close();
        std::error_code ec;
        std::filesystem::rename(openPath_, engine::DataFolder::Combine(kOldFileName), ec);
        // Could not keep the old log: start over rather than grow.
        out_.open(openPath_, (ec ? std::ios::trunc : std::ios::app) | std::ios::binary);
        size_ = 0;
    }
    out_ << text;
    out_.flush();  // an entry is on disk before the next line of the game runs, as a crash log must be
    size_ += text.size();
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
