#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/common/Task.h"

namespace sdk {

class DatabaseReference;

// The realtime database: one JSON tree addressed by paths of keys ("leaderboard/-Nx3..."). The
// forms of the service store and read whole values; references, queries and snapshots are
// common to all of them. Every answer comes on the main thread.
class RealtimeDatabase {
public:
    using Path = std::vector<std::string>;

    RealtimeDatabase();
    virtual ~RealtimeDatabase();
    RealtimeDatabase(const RealtimeDatabase&) = delete;
    RealtimeDatabase& operator=(const RealtimeDatabase&) = delete;

    static RealtimeDatabase& DefaultInstance();
    static void SetCurrent(RealtimeDatabase* service);

    DatabaseReference RootReference();
    // Throws std::invalid_argument for a key with '.', '#', '$', '[' or ']'.
    DatabaseReference GetReference(const std::string& path);

    // Stores value at path (null removes it).
    virtual Task<Unit> Write(const Path& path, nlohmann::json value) = 0;
    // The value at path (null when nothing is there).
    virtual Task<nlohmann::json> Read(const Path& path) = 0;

    // A new child key: time-ordered, so later pushes sort after earlier ones.
    std::string NewPushKey();

    static Path ParsePath(const std::string& path);
    // Sets or removes a value inside a tree, pruning objects left empty.
    static void Put(nlohmann::json& tree, const Path& path, nlohmann::json value);
    static nlohmann::json Get(const nlohmann::json& tree, const Path& path);

private:
    // What references hold: cleared when the database goes, so a late reference cannot reach it.
    std::shared_ptr<RealtimeDatabase*> handle_;
    std::int64_t lastPushMs_ = 0;
    std::string lastRandom_;
};

}  // namespace sdk
