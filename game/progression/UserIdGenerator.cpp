/*
 * Hashes the device id joined to the app id and cuts the digest to 8 hex digits, so equal inputs
 * give the same id again.
 */
#include "game/progression/UserIdGenerator.h"

#include "engine/storage/Sha256.h"
#include "engine/platform/AppSettings.h"

namespace game {

std::string UserIdGenerator::GenerateUserId(const std::string& deviceId, const std::string& appId) {
    return engine::Sha256::HexDigest(deviceId + appId).substr(0, 8);
}

std::string UserIdGenerator::GenerateUserId(const std::string& deviceId) {
    return GenerateUserId(deviceId, engine::AppSettings::Current().GetString("cloudSave.appId"));
}

}  // namespace game
