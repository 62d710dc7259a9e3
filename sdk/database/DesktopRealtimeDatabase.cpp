#include "sdk/database/DesktopRealtimeDatabase.h"

#include <variant>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonText.h"
#include "sdk/common/MainThread.h"

namespace sdk {

namespace {

std::string FilePath() { return engine::DataFolder::Combine(DesktopRealtimeDatabase::kFileName); }

// The stored tree; an error text when the file exists but is damaged.
std::variant<nlohmann::json, std::string> LoadTree() {
    auto text = engine::Files::ReadAllText(FilePath());
    if (!text) return nlohmann::json(nullptr);
    // Too deep or a number out of range counts as damaged too: a tree we could not copy or
    // write back whole.
    auto tree = engine::JsonText::Parse(*text);
    if (!tree) return std::string("the database file is damaged");
    return std::move(*tree);
}

}  // namespace

Task<Unit> DesktopRealtimeDatabase::Write(const Path& path, nlohmann::json value) {
    Task<Unit> task;
    MainThread::Post([task, path, value = std::move(value)]() mutable {
        auto loaded = LoadTree();
        if (auto* error = std::get_if<std::string>(&loaded)) {
            // Never overwrite a file we could not read: that would lose everything in it.
            task.SetError(*error);
            return;
        }
        auto& tree = std::get<nlohmann::json>(loaded);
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
        auto loaded = LoadTree();
        if (auto* error = std::get_if<std::string>(&loaded)) {
            task.SetError(*error);
            return;
        }
        task.SetResult(Get(std::get<nlohmann::json>(loaded), path));
    });
    return task;
}

}  // namespace sdk
