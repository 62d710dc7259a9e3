#pragma once
#include <string>

namespace game {

// The device's own id through the platform bridge. Errors reach the caller.
class DeviceIdFetcher {
public:
    static std::string GetDeviceId();
};

}  // namespace game
