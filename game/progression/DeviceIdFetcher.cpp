/*
 * Forwards to the current platform bridge and returns its id unchanged.
 */
#include "game/progression/DeviceIdFetcher.h"

#include "engine/platform/PlatformBridge.h"

namespace game {

std::string DeviceIdFetcher::GetDeviceId() { return engine::PlatformBridge::Current().GetSecureDeviceId(); }

}  // namespace game
