/*
 * Reads and writes use the same tree helpers as the desktop form, but on a shared in-memory tree.
 */
#include "sdk/database/FakeRealtimeDatabase.h"

namespace sdk {

Task<Unit> FakeRealtimeDatabase::Write(const Path& path, nlohmann::json value) {
    // Recorded before the answer is scripted, so failed writes are listed as well.
    writes.push_back({path, value});
    Task<Unit> task;
    writeAnswer.Deliver(
        [task, tree = tree_, path, value]() mutable {
            Put(*tree, path, value);
            task.SetResult({});
        },
        [task](int, const std::string& message) mutable { task.SetError(message); });
    return task;
}

Task<nlohmann::json> FakeRealtimeDatabase::Read(const Path& path) {
    ++reads;
    Task<nlohmann::json> task;
    readAnswer.Deliver([task, tree = tree_, path]() mutable { task.SetResult(Get(*tree, path)); },
                       [task](int, const std::string& message) mutable { task.SetError(message); });
    return task;
}

}  // namespace sdk
