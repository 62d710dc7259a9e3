#pragma once
#include "sdk/database/RealtimeDatabase.h"

namespace sdk {

// The realtime database on the desktop: the whole tree is one JSON file in the data folder
// ("realtime_database.json"), rewritten atomically on every write. Answers come on the next frame;
// a write that cannot be stored fails its task and leaves the file as it was.
class DesktopRealtimeDatabase : public RealtimeDatabase {
public:
    static constexpr const char* kFileName = "realtime_database.json";

    Task<Unit> Write(const Path& path, nlohmann::json value) override;
    Task<nlohmann::json> Read(const Path& path) override;
};

}  // namespace sdk
