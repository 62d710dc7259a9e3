#pragma once
#include <memory>
#include <optional>
#include <string>

#include "sdk/common/Task.h"
#include "sdk/database/DataSnapshot.h"
#include "sdk/database/RealtimeDatabase.h"

namespace sdk {

// A read of one place of the database, optionally ordered by a child's value and limited to the
// last children in that order.
class Query {
public:
    Query OrderByChild(const std::string& child) const;
    // Only the last `count` children (in the query's order) are read.
    Query LimitToLast(int count) const;
    Task<DataSnapshot> GetValueAsync() const;

protected:
    Query(std::shared_ptr<RealtimeDatabase*> db, RealtimeDatabase::Path path) : db_(std::move(db)), path_(std::move(path)) {}
    RealtimeDatabase* Database() const { return db_ ? *db_ : nullptr; }

    std::shared_ptr<RealtimeDatabase*> db_;
    RealtimeDatabase::Path path_;
    std::optional<std::string> orderByChild_;
    std::optional<int> limitToLast_;
};

// One place of the database.
class DatabaseReference : public Query {
public:
    DatabaseReference() : Query(nullptr, {}) {}

    // The last key of the path; empty at the root.
    std::string Key() const { return path_.empty() ? std::string{} : path_.back(); }
    std::string PathText() const;
    bool IsValid() const { return Database() != nullptr; }

    // Throws std::invalid_argument for an invalid key.
    DatabaseReference Child(const std::string& path) const;
    // A new child under a fresh time-ordered key (nothing is written yet).
    DatabaseReference Push() const;

    Task<Unit> SetValueAsync(nlohmann::json value) const;
    // Text that does not parse as JSON fails the task.
    Task<Unit> SetRawJsonValueAsync(const std::string& json) const;
    Task<Unit> RemoveValueAsync() const { return SetValueAsync(nullptr); }

private:
    friend class RealtimeDatabase;
    DatabaseReference(std::shared_ptr<RealtimeDatabase*> db, RealtimeDatabase::Path path)
        : Query(std::move(db), std::move(path)) {}
};

}  // namespace sdk
