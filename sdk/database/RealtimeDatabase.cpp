/*
 * References made here carry the shared handle and a parsed path, and hand both back through Read
 * and Write. Put and Get do the tree work for the storage forms, with null standing for "nothing
 * here" throughout. Push keys join a timestamp to a random tail, and the last of each is
 * remembered so that keys made within one millisecond can still be ordered.
 */
#include "sdk/database/RealtimeDatabase.h"

#include <chrono>
#include <random>
#include <stdexcept>

#include "sdk/database/DatabaseReference.h"
#include "sdk/common/ServiceSlot.h"
#include "sdk/database/DesktopRealtimeDatabase.h"

namespace sdk {

namespace {
using Slot = ServiceSlot<RealtimeDatabase, DesktopRealtimeDatabase>;
// The characters are in ascending ASCII order, so comparing keys as text gives the same result as
// comparing the numbers they encode. Changing the order would break the sorting of pushes.
constexpr char kPushChars[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
}  // namespace

RealtimeDatabase::RealtimeDatabase() : handle_(std::make_shared<RealtimeDatabase*>(this)) {}

RealtimeDatabase::~RealtimeDatabase() { *handle_ = nullptr; }

RealtimeDatabase& RealtimeDatabase::DefaultInstance() { return Slot::Get(); }

void RealtimeDatabase::SetCurrent(RealtimeDatabase* service) { Slot::Set(service); }

DatabaseReference RealtimeDatabase::RootReference() { return DatabaseReference(handle_, {}); }

DatabaseReference RealtimeDatabase::GetReference(const std::string& path) {
    return DatabaseReference(handle_, ParsePath(path));
}

RealtimeDatabase::Path RealtimeDatabase::ParsePath(const std::string& path) {
    Path out;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string key = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty parts are skipped, so "/a//b/" gives the keys a and b, and "" or "/" gives the
        // root.
        if (!key.empty()) {
            if (key.find_first_of(".#$[]") != std::string::npos) {
                throw std::invalid_argument("invalid database key: " + key);
            }
            out.push_back(key);
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return out;
}

void RealtimeDatabase::Put(nlohmann::json& tree, const Path& path, nlohmann::json value) {
    if (path.empty()) {
        tree = std::move(value);
        if (tree.is_object() && tree.empty()) tree = nullptr;
        return;
    }
    if (value.is_null() || (value.is_object() && value.empty())) {
        // Leaving early matters: indexing a missing key below would create it.
        if (!tree.is_object() || !tree.contains(path[0])) return;
        if (path.size() == 1) {
            tree.erase(path[0]);
        } else {
            Put(tree[path[0]], Path(path.begin() + 1, path.end()), nullptr);
            // A child left empty has turned itself into null, so it is dropped here on the way
            // back up. Removing a/b from {"a":{"b":1}} empties a, then the root, which ends as
            // null.
            if (tree[path[0]].is_null()) tree.erase(path[0]);
        }
        if (tree.empty()) tree = nullptr;
        return;
    }
    // A plain value in the way is replaced by an object, since a place cannot hold both a value
    // and children.
    if (!tree.is_object()) tree = nlohmann::json::object();
    Put(tree[path[0]], Path(path.begin() + 1, path.end()), std::move(value));
}

nlohmann::json RealtimeDatabase::Get(const nlohmann::json& tree, const Path& path) {
    const nlohmann::json* node = &tree;
    for (const auto& key : path) {
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return *node;
}

std::string RealtimeDatabase::NewPushKey() {
    using namespace std::chrono;
    const std::int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    std::string key(8, '-');
    std::int64_t rest = ms;
    // Filled from the right in base 64, with '-' as zero: 64 ms gives "------0-". The fixed width
    // of 8 keeps text order equal to time order.
    for (int i = 7; i >= 0; --i) {
        key[i] = kPushChars[rest % 64];
        rest /= 64;
    }
    if (ms == lastPushMs_ && lastRandom_.size() == 12) {
        // Same millisecond: count up, so keys stay in push order.
        int i = 11;
        while (i >= 0 && lastRandom_[i] == kPushChars[63]) lastRandom_[i--] = kPushChars[0];
        if (i >= 0) lastRandom_[i] = kPushChars[std::string_view(kPushChars).find(lastRandom_[i]) + 1];
    } else {
        static thread_local std::mt19937_64 random{std::random_device{}()};
        lastRandom_.assign(12, '-');
        for (auto& c : lastRandom_) c = kPushChars[random() % 64];
        lastPushMs_ = ms;
    }
    return key + lastRandom_;
}

}  // namespace sdk
