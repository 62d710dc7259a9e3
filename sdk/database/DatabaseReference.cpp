/*
 * Queries and references are small values: a path, the read options and a shared handle to the
 * database. Each refining call returns a changed copy, and nothing is contacted until a value is
 * read or written. The handle is looked up at that moment, so a reference that outlives its
 * database gets a failed task instead of a dangling pointer.
 */
#include "sdk/database/DatabaseReference.h"

#include "engine/storage/JsonText.h"

namespace sdk {

namespace {
const char* kGone = "the database is not available";
}

Query Query::OrderByChild(const std::string& child) const {
    Query q = *this;
    q.orderByChild_ = child;
    return q;
}

Query Query::LimitToLast(int count) const {
    Query q = *this;
    // A negative count is taken as 0.
    q.limitToLast_ = count < 0 ? 0 : count;
    return q;
}

Task<DataSnapshot> Query::GetValueAsync() const {
    RealtimeDatabase* db = Database();
    if (!db) return Task<DataSnapshot>::FromError(kGone);
    Task<DataSnapshot> out;
    const std::string key = path_.empty() ? std::string{} : path_.back();
    // The continuation captures the key, order and limit by value, because the query is often a
    // temporary that is gone before the answer comes.
    db->Read(path_).ContinueWith(
        [out, key, order = orderByChild_, limit = limitToLast_](const Task<nlohmann::json>& read) mutable {
            if (read.IsFaulted()) {
                out.SetError(read.Error());
                return;
            }
            DataSnapshot all(key, read.Result(), order);
            // A plain value has zero children, so it passes through whole whatever the limit.
            if (!limit || all.ChildrenCount() <= static_cast<std::size_t>(*limit)) {
                out.SetResult(std::move(all));
                return;
            }
            const std::vector<DataSnapshot> children = all.Children();
            nlohmann::json kept = nlohmann::json::object();
            // Children are already sorted, so the last ones are the wanted ones: five children
            // with a limit of 2 keep the fourth and fifth. The JSON object does not hold that
            // order, which is why the result gets the ordering again below.
            for (auto it = children.end() - *limit; it != children.end(); ++it) kept[it->Key()] = it->Value();
            out.SetResult(DataSnapshot(key, std::move(kept), order));
        });
    return out;
}

std::string DatabaseReference::PathText() const {
    std::string out;
    for (const auto& k : path_) out += "/" + k;
    return out.empty() ? "/" : out;
}

DatabaseReference DatabaseReference::Child(const std::string& path) const {
    RealtimeDatabase::Path p = path_;
    // The text may hold several keys: "a/b" goes two levels down, and an empty text stays at the
    // same place.
    for (auto& k : RealtimeDatabase::ParsePath(path)) p.push_back(std::move(k));
    return DatabaseReference(db_, std::move(p));
}

DatabaseReference DatabaseReference::Push() const {
    RealtimeDatabase* db = Database();
    // Without a database no key can be made, so the same place comes back and a write there fails
    // with kGone.
    if (!db) return *this;
    RealtimeDatabase::Path p = path_;
    p.push_back(db->NewPushKey());
    return DatabaseReference(db_, std::move(p));
}

Task<Unit> DatabaseReference::SetValueAsync(nlohmann::json value) const {
    RealtimeDatabase* db = Database();
    if (!db) return Task<Unit>::FromError(kGone);
    return db->Write(path_, std::move(value));
}

Task<Unit> DatabaseReference::SetRawJsonValueAsync(const std::string& json) const {
    // Parsing comes first, so bad text fails before the database is looked at. The text "null" is
    // valid and removes the value.
    auto value = engine::JsonText::Parse(json);
    if (!value) return Task<Unit>::FromError("the value is not valid JSON");
    return SetValueAsync(std::move(*value));
}

}  // namespace sdk
