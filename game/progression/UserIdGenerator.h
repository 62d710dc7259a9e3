#pragma once
#include <string>

namespace game {

// The short user id of the cloud save: the first 8 lower-case hexadecimal digits of the SHA-256
// of the device id's UTF-8 bytes followed by the app identifier.
class UserIdGenerator {
public:
    static std::string GenerateUserId(const std::string& deviceId, const std::string& appId);
    // With the app identifier of the settings.
    static std::string GenerateUserId(const std::string& deviceId);
};

}  // namespace game
