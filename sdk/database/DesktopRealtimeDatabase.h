#pragma once
#include "sdk/database/RealtimeDatabase.h"

namespace sdk {

// The realtime database on the desktop: the whole tree is one JSON file in the data folder
// ("realtime_database.json"), rewritten atomically on every write. Answers come on the next frame;
// a write that cannot be stored fails its task and leaves the file as it was. A damaged file is kept
// aside under a new name ("realtime_database.json.unreadable-<UTC time>") and the tree starts empty:
// the read that finds it fails, a write goes ahead.
class DesktopRealtimeDatabase : public RealtimeDatabase {
public:
    static constexpr const char* kFileName = "realtime_database.json";

    Task<Unit> Write(const Path& path, nlohmann::json value) override;
    Task<nlohmann::json> Read(const Path& path) override;
};

}  // namespace sdk
