#pragma once
#include <string>

namespace game {

// The game's one logging call: "[caller] message" to the console unless the build is a release,
// and to the crash-report log whenever the telemetry controller exists.
class CustomLogger {
public:
    static void Log(const std::string& caller, const std::string& message);
};

}  // namespace game
