/*
 * Calls are kept in memory in the order they came, so a test can compare them with what it
 * expects; custom keys keep just the latest value for each key. Collection starts on, and turning
 * it off drops later entries without clearing earlier ones.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "sdk/crash/CrashReports.h"

namespace sdk {

// Crash reports for tests: records what was sent while collection was on.
class FakeCrashReports : public CrashReports {
public:
    std::vector<std::string> logs;
    std::vector<CrashException> exceptions;
    std::map<std::string, std::string> customKeys;
    std::vector<bool> collectionSwitches;

    void Log(const std::string& message) override {
        if (enabled_) logs.push_back(message);
    }
    void LogException(const CrashException& exception) override {
        if (enabled_) exceptions.push_back(exception);
    }
    void SetCustomKey(const std::string& key, const std::string& value) override {
        if (enabled_) customKeys[key] = value;
    }
    void SetCollectionEnabled(bool enabled) override {
        // Recorded even when the state does not change, so repeated calls show up too.
        collectionSwitches.push_back(enabled);
        enabled_ = enabled;
    }
    bool IsCollectionEnabled() const override { return enabled_; }

private:
    bool enabled_ = true;
};

}  // namespace sdk
