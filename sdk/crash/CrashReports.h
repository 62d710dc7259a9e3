#pragma once
#include <string>

namespace sdk {

// An exception as the crash-report service receives it.
struct CrashException {
    std::string message;
    std::string stackTrace;
};

// The crash-report service: log lines, exception reports and custom keys, with a collection switch.
class CrashReports {
public:
    virtual ~CrashReports() = default;

    static CrashReports& Current();
    static void SetCurrent(CrashReports* service);

    virtual void Log(const std::string& message) = 0;
    virtual void LogException(const CrashException& exception) = 0;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual bool IsCollectionEnabled() const = 0;
};

}  // namespace sdk
