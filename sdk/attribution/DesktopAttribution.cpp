/*
 * Appends a revenue event with its time as one line of JSON, opening the file anew for each call,
 * and throws if the stream has failed.
 */
#include "sdk/attribution/DesktopAttribution.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/platform/PlatformBridge.h"
#include "engine/storage/DataFolder.h"

namespace sdk {

void DesktopAttribution::RecordCustomRevenue(const std::string& eventName, const std::string& currency,
                                             double amount) {
    nlohmann::ordered_json line;
    line["time"] = engine::PlatformBridge::Current().UtcNowUnixSeconds();
    line["event"] = eventName;
    line["currency"] = currency;
    line["amount"] = amount;
    std::ofstream out(engine::DataFolder::Combine(kFileName), std::ios::app | std::ios::binary);
    // The indent of -1 keeps the object on one line, and invalid UTF-8 is replaced where dump
    // would otherwise throw.
    out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // Flushing now makes a failed write show in the stream state tested next.
    out.flush();
    if (!out) throw std::runtime_error("the revenue event could not be recorded");
}

}  // namespace sdk
