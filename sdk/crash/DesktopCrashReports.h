#pragma once
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "sdk/crash/CrashReports.h"

namespace sdk {

// Crash reports on the desktop: a log in the data folder ("crash_reports.log"), one entry per
// line (an exception's stack trace follows on its own lines). When the log would grow past
// maxBytes it becomes "crash_reports.old.log" (replacing the older one) and a new log starts,
// so the two never hold more than about twice maxBytes. Nothing is written while collection is off.
class DesktopCrashReports : public CrashReports {
public:
    static constexpr const char* kFileName = "crash_reports.log";
    static constexpr const char* kOldFileName = "crash_reports.old.log";
    static constexpr std::size_t kDefaultMaxBytes = 256 * 1024;

    explicit DesktopCrashReports(std::size_t maxBytes = kDefaultMaxBytes) : maxBytes_(maxBytes) {}

    void Log(const std::string& message) override;
    void LogException(const CrashException& exception) override;
    void SetCustomKey(const std::string& key, const std::string& value) override;
    void SetCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    bool IsCollectionEnabled() const override { return enabled_; }

private:
    void Append(const std::string& entry);

    std::size_t maxBytes_;
    bool enabled_ = true;
    std::ofstream out_;
    std::string openFolder_;  // the data folder the log was opened in
    std::string openPath_;
    std::uintmax_t size_ = 0;
};

}  // namespace sdk
