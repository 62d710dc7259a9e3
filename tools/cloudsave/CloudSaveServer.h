#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

struct sqlite3;

namespace cloudsave {

// A small stand-in for the cloud-save web service, for tests and local play. It speaks
// POST /get_user and POST /update_user with JSON bodies, accepts a request only when the body's
// "app_id" and "api_key" match its own (compared in constant time), and keeps one record per
// app and user id (best score and hatch list) in an SQLite database: WAL mode, one transaction
// per update, so a killed server loses at most the update in flight. A record that cannot be read
// is reported and left as it is; the others are served. Replies never carry the key, and nothing
// of a request is kept once it is answered. Listens on a loopback address only, and never on a
// port that another server holds.
class CloudSaveServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0: any free port
        std::string appId;
        std::string apiKey;
        std::string recordsPath;  // the database file; empty: records in memory only
    };
    struct Record {
        double highScore = 0.0;
        std::vector<int> hatches;
    };

    explicit CloudSaveServer(Options options);
    ~CloudSaveServer();
    CloudSaveServer(const CloudSaveServer&) = delete;
    CloudSaveServer& operator=(const CloudSaveServer&) = delete;

    // False when the records cannot be opened.
    bool IsOpen() const { return db_ != nullptr; }
    // Records found unreadable when the database was opened (each reported on stderr).
    int SkippedRecords() const { return skipped_; }

    // Binds and serves on a thread of its own; false when the records are not open, the address
    // cannot be bound (a port in use included) or is not a loopback address.
    bool Start();
    void Stop();
    int port() const { return port_; }
    std::string BaseAddress() const;

    // For tests: every reply takes this status instead (0: normal service), and replies wait this
    // long before they are sent.
    void SetForcedStatus(int status) { forcedStatus_ = status; }
    void SetReplyDelay(std::chrono::milliseconds delay) { replyDelayMs_ = delay.count(); }
    // For tests: called with each request's path and body before it is answered. The server
    // itself keeps nothing of a request.
    void SetRequestObserver(std::function<void(const std::string& path, const std::string& body)> observer);

    // Nothing for an unknown user or an unreadable record.
    std::optional<Record> Find(const std::string& userId) const;
    // Stores the record in one transaction; false when it could not be stored.
    bool Put(const std::string& userId, const Record& record);
    // Requests answered on a path so far.
    int RequestCount(const std::string& path) const;

    static bool IsLoopbackHost(const std::string& host);

private:
    struct Reply {
        int status;
        std::string body;
    };
    enum class Lookup { Found, Missing, Unreadable, Failed };
    Reply Handle(const std::string& path, const std::string& body);
    Lookup Read(const std::string& userId, Record& out) const;
    bool Write(const std::string& userId, const Record& record, bool& existed);
    void Open();
    void ScanRecords();
    bool WaitDelay();

    Options options_;
    sqlite3* db_ = nullptr;
    int skipped_ = 0;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> forcedStatus_{0};
    std::atomic<long long> replyDelayMs_{0};

    mutable std::mutex mutex_;  // the database connection and the counts
    std::map<std::string, int> requestCounts_;
    std::function<void(const std::string&, const std::string&)> observer_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
};

}  // namespace cloudsave
