/*
 * Routes the current service through one ServiceSlot and turns typed defaults into text that
 * ConfigValue can read back.
 */
#include "sdk/remoteconfig/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include "sdk/common/ServiceSlot.h"
#include "sdk/remoteconfig/DesktopRemoteConfig.h"

namespace sdk {

namespace {
using Slot = ServiceSlot<RemoteConfig, DesktopRemoteConfig>;
}  // namespace

RemoteConfig& RemoteConfig::Current() { return Slot::Get(); }

void RemoteConfig::SetCurrent(RemoteConfig* service) { Slot::Set(service); }

// The text keeps the type's own form: true gives "true", 12 gives "12" and the double 2.0 gives
// "2.0". A double that is not finite gives "null", which DoubleValue rejects.
std::string RemoteConfig::DefaultText(const ConfigDefault& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    // Shortest text that reads back as the same double.
    return nlohmann::json(std::get<double>(value)).dump();
}

}  // namespace sdk
