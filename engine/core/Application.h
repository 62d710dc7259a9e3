#pragma once
#include <string>

namespace engine {

// Process-wide facts the game asks about (platform, frame-rate target, version).
class Application {
public:
    static bool isMobilePlatform() { return false; }
    static std::string platform() { return "LinuxPlayer"; }
    static std::string version();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int vSyncCount();
    static void SetVSyncCount(int count);
};

}  // namespace engine
