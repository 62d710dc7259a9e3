#include "sdk/database/DesktopRealtimeDatabase.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonText.h"
#include "sdk/common/MainThread.h"

namespace sdk {

namespace {

std::string FilePath() { return engine::DataFolder::Combine(DesktopRealtimeDatabase::kFileName); }

// What the file holds. A damaged file is moved aside first (never over an earlier copy), as
// every file we read is, and the tree starts empty; keptAs names the copy. Only when it cannot be
// moved is there an error, and then nothing may write over it.
struct Loaded {
    nlohmann::json tree;
    std::string keptAs;
    std::string error;
};

Loaded LoadTree() {
    const std::string path = FilePath();
    auto text = engine::Files::ReadAllText(path);
    if (!text) return {};
    // Too deep or a number out of range counts as damaged too: a tree we could not copy or
    // write back whole.
    auto tree = engine::JsonText::Parse(*text);
    if (tree) return {std::move(*tree), {}, {}};
    const auto kept = engine::Files::KeepAside(path);
    if (!kept) {
        engine::Debug::LogWarning(std::string("DesktopRealtimeDatabase: ") + DesktopRealtimeDatabase::kFileName +
                                  " is damaged and could not be moved aside; it is left as it is.");
        return {{}, {}, "the database file is damaged"};
    }
    engine::Debug::LogWarning(std::string("DesktopRealtimeDatabase: ") + DesktopRealtimeDatabase::kFileName +
                              " is damaged; the file is kept as " + *kept + ", starting empty.");
    return {{}, *kept, {}};
}

}  // namespace

Task<Unit> DesktopRealtimeDatabase::Write(const Path& path, nlohmann::json value) {
    Task<Unit> task;
    MainThread::Post([task, path, value = std::move(value)]() mutable {
        Loaded loaded = LoadTree();
        if (!loaded.error.empty()) {
            // Never overwrite a file we could neither read nor keep: that would lose everything in it.
            task.SetError(loaded.error);
            return;
        }
        auto& tree = loaded.tree;
        Put(tree, path, std::move(value));
        if (!engine::Files::WriteAllTextAtomic(FilePath(), tree.dump(2, ' ', false, nlohmann::json::error_handler_t::replace))) {
            task.SetError("the database file could not be written");
            return;
        }
        task.SetResult({});
    });
    return task;
}

Task<nlohmann::json> DesktopRealtimeDatabase::Read(const Path& path) {
    Task<nlohmann::json> task;
    MainThread::Post([task, path]() mutable {
        Loaded loaded = LoadTree();
        // What the damaged file held is not known: this read fails, later ones see the fresh tree.
        if (!loaded.error.empty() || !loaded.keptAs.empty()) {
            task.SetError(loaded.error.empty() ? "the database file is damaged (kept as " + loaded.keptAs + ")"
                                               : loaded.error);
            return;
        }
        task.SetResult(Get(loaded.tree, path));
    });
    return task;
}

}  // namespace sdk
