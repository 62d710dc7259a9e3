/*
 * Serves two JSON endpoints over HTTP on a loopback host and keeps one record per app and user in
 * SQLite. The constructor opens the database and reports unreadable rows; Start binds a port and
 * listens on a separate thread until Stop ends it. Handle checks the key, the app and the user id
 * before it reaches Read or Write, which Find and Put also use without HTTP. One mutex guards
 * record access, the observer, the request counts and the stop flag, so records are read and
 * written one at a time.
 */
#include "tools/cloudsave/CloudSaveServer.h"

#include <sqlite3.h>
#include <sys/socket.h>

#include <cmath>
#include <cstdio>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/storage/JsonText.h"

namespace cloudsave {

namespace {

constexpr std::size_t kMaxBody = 64 * 1024;
// Limits the list in an update; rows already stored are not measured against it.
constexpr std::size_t kMaxHatches = 4096;

std::string Message(const char* status, const std::string& message) {
    return nlohmann::json{{"status", status}, {"message", message}}.dump();
}

// Equal length and content, without an early exit that would tell how much of a key matched.
bool SameSecret(const std::string& a, const std::string& b) {
    // Different lengths count as a difference from the start. Without this, a string would equal
    // the same string with zero bytes added, because the loop fills the shorter one up with zeros.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const std::string& longer = a.size() >= b.size() ? a : b;
    for (std::size_t i = 0; i < longer.size(); ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

// Accepts 1 to 64 digits and lower-case ASCII letters; an upper-case letter, a dash or a space
// makes the id invalid.
bool IsUserId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

// A missing member and one of another type both give an empty string, so a numeric user_id ends as
// a bad id instead of an exception.
std::string StringMember(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A statement prepared on the connection, finalised when it goes; values are only ever bound.
class Statement {
public:
    // If preparing fails, stmt_ stays null: the bool test reports it and Step returns
    // SQLITE_ERROR. Finalising null does nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would finalise the same statement a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    Statement& Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the text during the call, so a temporary such as the
        // result of dump() may be bound. Parameter numbers start at 1.
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, double v) {
        sqlite3_bind_double(stmt_, i, v);
        return *this;
    }
    int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A stored row as a record: a finite best score and a JSON list of 32-bit whole numbers.
bool DecodeRow(sqlite3_stmt* row, int scoreColumn, int hatchesColumn, CloudSaveServer::Record& out, std::string& why) {
    // The type has to be checked before the value is read, because SQLite converts on request and
    // would turn stray text into a number such as 0. On failure out may be partly filled, so
    // callers must not use it.
    if (sqlite3_column_type(row, scoreColumn) != SQLITE_FLOAT && sqlite3_column_type(row, scoreColumn) != SQLITE_INTEGER) {
        why = "high_score is not a number";
        return false;
    }
    out.highScore = sqlite3_column_double(row, scoreColumn);
    if (!std::isfinite(out.highScore)) {
        why = "high_score is not finite";
        return false;
    }
    const unsigned char* text = sqlite3_column_text(row, hatchesColumn);
    const std::optional<nlohmann::json> list =
        text ? engine::JsonText::Parse(reinterpret_cast<const char*>(text), &why) : std::nullopt;
    if (!list || !list->is_array()) {
        // Keeps the parser's reason if there is one; this relies on the caller passing why in
        // empty.
        if (why.empty()) why = "hatches is not a list";
        return false;
    }
    out.hatches.clear();
    for (const auto& h : *list) {
        // The range makes the narrowing to int below lossless.
        const auto v = engine::JsonText::Integer(h, INT32_MIN, INT32_MAX);
        if (!v) {
            why = "hatches holds something other than positions";
            return false;
        }
        out.hatches.push_back(static_cast<int>(*v));
    }
    return true;
}

}  // namespace

// A database that cannot be opened does not throw. It leaves db_ null, after which Start and Write
// return false and Read reports Failed.
CloudSaveServer::CloudSaveServer(Options options) : options_(std::move(options)) { Open(); }

CloudSaveServer::~CloudSaveServer() {
    // Joins the listener thread first, so that no request still uses the connection when it is
    // closed.
    Stop();
    if (db_) sqlite3_close(db_);
}

void CloudSaveServer::Open() {
    // Without a path the records live in memory and vanish with the connection.
    const std::string path = options_.recordsPath.empty() ? ":memory:" : options_.recordsPath;
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cloudsave: cannot open the records %s: %s\n", path.c_str(),
                     db_ ? sqlite3_errmsg(db_) : "out of memory");
        // SQLite can hand out a handle even when opening fails, and it must still be closed. The
        // error text is read from it before that.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // Waits up to five seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 5000);
    // WAL with full syncs: a committed update survives a kill of the process and of the machine.
    if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=FULL") ||
        !Exec(db_,
              "CREATE TABLE IF NOT EXISTS users (app_id TEXT NOT NULL, user_id TEXT NOT NULL, "
              "high_score REAL NOT NULL, hatches TEXT NOT NULL, PRIMARY KEY (app_id, user_id))")) {
        std::fprintf(stderr, "cloudsave: the records %s cannot be used: %s\n", path.c_str(), sqlite3_errmsg(db_));
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    ScanRecords();
}

// Reports every record that cannot be served; they stay in the database as they are.
void CloudSaveServer::ScanRecords() {
    // Selects the rowid so that the log can name a bad row without printing the user id.
    Statement all(db_, "SELECT rowid, high_score, hatches FROM users WHERE app_id = ?1");
    if (!all) return;
    all.Bind(1, options_.appId);
    while (all.Step() == SQLITE_ROW) {
        Record r;
        std::string why;
        if (DecodeRow(all.get(), 1, 2, r, why)) continue;
        ++skipped_;
        std::fprintf(stderr, "cloudsave: record %lld is unreadable (%s); skipped, the others are served\n",
                     static_cast<long long>(sqlite3_column_int64(all.get(), 0)), why.c_str());
    }
}

// Compares the text exactly and resolves no names, so another spelling of a loopback address is
// refused as well.
bool CloudSaveServer::IsLoopbackHost(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

std::string CloudSaveServer::BaseAddress() const {
    return "http://" + options_.host + ":" + std::to_string(port_);
}

// Handle calls the observer while holding mutex_, which is not recursive. An observer that calls
// RequestCount, Find, Put or this method would therefore deadlock.
void CloudSaveServer::SetRequestObserver(std::function<void(const std::string&, const std::string&)> observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    observer_ = std::move(observer);
}

bool CloudSaveServer::Start() {
    // Refuses a second start while running, a start without a database and a host that is not
    // loopback.
    if (server_ || !db_ || !IsLoopbackHost(options_.host)) return false;
    server_ = std::make_unique<httplib::Server>();
    // The library's own options share a port with another listener (SO_REUSEPORT): two servers
    // would split the requests and each keep half the users. Only a quick rebind after a stop.
    server_->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    server_->set_payload_max_length(kMaxBody);
    server_->set_read_timeout(5, 0);
    for (const char* path : {"/get_user", "/update_user"}) {
        // Copies the path pointer, which outlives the loop because it points to a string literal.
        server_->Post(path, [this, path](const httplib::Request& req, httplib::Response& res) {
            const Reply r = Handle(path, req.body);
            // When a stop cuts the wait short, the handler leaves the response unfilled. An update
            // has already been stored by then, since Handle runs before the delay.
            if (!WaitDelay()) return;
            res.status = r.status;
            res.set_content(r.body, "application/json");
        });
    }
    // A restart keeps the address of the first start.
    const int wanted = options_.port != 0 ? options_.port : port_;
    // With port 0 the first start takes any free port, say 40000. Since port_ keeps that number,
    // the next start asks for 40000 again.
    port_ = wanted == 0 ? server_->bind_to_any_port(options_.host)
                        : (server_->bind_to_port(options_.host, wanted) ? wanted : -1);
    if (port_ <= 0) {
        server_.reset();
        // Restores the wanted port over the -1 of a failed bind, so a later attempt asks for the
        // same one.
        port_ = wanted;
        return false;
    }
    {
        // Must happen before the listener runs: a flag left over from an earlier Stop would end
        // every delayed reply at once.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Gives the listener up to about a second, 500 waits of 2 ms, to report that it is running.
    for (int i = 0; i < 500 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return server_->is_running();
}

// Does nothing when no server exists, so the destructor can call it after an explicit stop.
// Delayed replies are woken before the join, which would otherwise have to wait out their delay.
void CloudSaveServer::Stop() {
    if (!server_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that a handler about to sleep in WaitDelay cannot miss the
        // signal.
        stopping_ = true;
    }
    stopSignal_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

// Returns false if a stop came during the wait. The wait releases mutex_, so other requests
// proceed meanwhile, and the predicate ignores wake-ups without a stop.
bool CloudSaveServer::WaitDelay() {
    const long long ms = replyDelayMs_.load();
    if (ms <= 0) return true;
    std::unique_lock<std::mutex> lock(mutex_);
    stopSignal_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
    return !stopping_;
}

CloudSaveServer::Reply CloudSaveServer::Handle(const std::string& path, const std::string& body) {
    {
        // This lock must end with its block, because Read and Write take the same mutex again.
        // Counting comes first, so requests that are refused later are counted too.
        std::lock_guard<std::mutex> lock(mutex_);
        ++requestCounts_[path];
        if (observer_) observer_(path, body);
    }
    // A forced status answers before the body is even parsed, so nothing is read or stored.
    if (const int forced = forcedStatus_.load(); forced != 0) return {forced, Message("error", "forced failure")};

    const std::optional<nlohmann::json> parsed = engine::JsonText::Parse(body);
    if (!parsed) return {400, Message("error", "body is not JSON")};
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) return {400, Message("error", "body is not a JSON object")};
    // A request without a key yields an empty string, which would match an empty configured key.
    // The second test prevents that: with no key configured, every request gets 401.
    if (!SameSecret(StringMember(j, "api_key"), options_.apiKey) || options_.apiKey.empty() ||
        StringMember(j, "app_id") != options_.appId)
        return {401, Message("error", "unknown app or key")};
    const std::string userId = StringMember(j, "user_id");
    if (!IsUserId(userId)) return {400, Message("error", "bad user_id")};

    if (path == "/get_user") {
        Record found;
        // A user without a row gets 404, while a row that exists but cannot be decoded gets 500,
        // so a client can tell a new user from a damaged record.
        switch (Read(userId, found)) {
            case Lookup::Missing: return {404, Message("error", "User not found")};
            case Lookup::Unreadable: return {500, Message("error", "the stored record cannot be read")};
            case Lookup::Failed: return {500, Message("error", "records could not be read")};
            case Lookup::Found: break;
        }
        nlohmann::json data{{"user_id", userId},
                            {"app_id", options_.appId},
                            {"high_score", found.highScore},
                            {"hatches", found.hatches}};
        return {200, nlohmann::json{{"status", "success"}, {"data", data}}.dump()};
    }

    // From here on the request is an update. The whole record is checked before Write, so a bad
    // field leaves the stored row untouched. Nothing is compared with the old row: a lower score
    // replaces a higher one.
    Record record;
    const auto score = j.find("high_score");
    const auto value = score == j.end() ? std::nullopt : engine::JsonText::Number(*score, -1e308, 1e308);
    if (!value) return {400, Message("error", "bad high_score")};
    record.highScore = *value;
    const auto hatches = j.find("hatches");
    // A list of 4096 entries is accepted and one of 4097 is refused; an empty list is valid.
    if (hatches == j.end() || !hatches->is_array() || hatches->size() > kMaxHatches)
        return {400, Message("error", "bad hatches")};
    for (const auto& h : *hatches) {
        const auto v = engine::JsonText::Integer(h, INT32_MIN, INT32_MAX);
        if (!v) return {400, Message("error", "bad hatches")};
        record.hatches.push_back(static_cast<int>(*v));
    }
    bool existed = false;
    if (!Write(userId, record, existed)) return {500, Message("error", "records could not be stored")};
    return {200, Message("success", existed ? "User updated" : "User created")};
}

// Holds the mutex from preparing to decoding, because the column text belongs to the statement.
CloudSaveServer::Lookup CloudSaveServer::Read(const std::string& userId, Record& out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!db_) return Lookup::Failed;
    Statement find(db_, "SELECT high_score, hatches FROM users WHERE app_id = ?1 AND user_id = ?2");
    if (!find) return Lookup::Failed;
    find.Bind(1, options_.appId).Bind(2, userId);
    const int rc = find.Step();
    // SQLITE_DONE without a row means that the user does not exist; any other result except a row
    // is a database failure.
    if (rc == SQLITE_DONE) return Lookup::Missing;
    if (rc != SQLITE_ROW) return Lookup::Failed;
    std::string why;
    return DecodeRow(find.get(), 0, 1, out, why) ? Lookup::Found : Lookup::Unreadable;
}

bool CloudSaveServer::Write(const std::string& userId, const Record& record, bool& existed) {
    std::lock_guard<std::mutex> lock(mutex_);
    // IMMEDIATE takes the write lock at once, so no other connection can add or change the row
    // between the lookup and the upsert.
    if (!db_ || !Exec(db_, "BEGIN IMMEDIATE")) return false;
    bool ok = false;
    {
        // The lookup serves only to tell created from updated; the upsert handles both cases by
        // itself. The block finalises both statements before COMMIT.
        Statement find(db_, "SELECT 1 FROM users WHERE app_id = ?1 AND user_id = ?2");
        find.Bind(1, options_.appId).Bind(2, userId);
        const int rc = find.Step();
        existed = rc == SQLITE_ROW;
        Statement put(db_,
                      "INSERT INTO users (app_id, user_id, high_score, hatches) VALUES (?1, ?2, ?3, ?4) "
                      "ON CONFLICT (app_id, user_id) DO UPDATE SET high_score = excluded.high_score, "
                      "hatches = excluded.hatches");
        put.Bind(1, options_.appId).Bind(2, userId).Bind(3, record.highScore).Bind(4, nlohmann::json(record.hatches).dump());
        // The upsert runs only if the lookup ended normally, with or without a row.
        ok = (rc == SQLITE_ROW || rc == SQLITE_DONE) && put.Step() == SQLITE_DONE;
    }
    if (ok && Exec(db_, "COMMIT")) return true;
    // Reached when a statement or the commit failed; it ends the transaction so that the next
    // BEGIN can succeed.
    Exec(db_, "ROLLBACK");
    return false;
}

// A missing user, an unreadable row and a database failure all come back as nullopt.
std::optional<CloudSaveServer::Record> CloudSaveServer::Find(const std::string& userId) const {
    Record r;
    if (Read(userId, r) != Lookup::Found) return std::nullopt;
    return r;
}

// Goes straight to Write, so the checks in Handle on the user id, the score and the list length do
// not apply.
bool CloudSaveServer::Put(const std::string& userId, const Record& record) {
    bool existed = false;
    return Write(userId, record, existed);
}

// Looks the path up without inserting it, so one that was never requested gives 0.
int CloudSaveServer::RequestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = requestCounts_.find(path);
    return it == requestCounts_.end() ? 0 : it->second;
}

}  // namespace cloudsave
