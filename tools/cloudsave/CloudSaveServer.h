#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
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

namespace cloudsave {

// A small stand-in for the cloud-save web service, for tests and local play. It speaks
// POST /get_user and POST /update_user with JSON bodies, accepts a request only when the body's
// "app_id" and "api_key" match its own (compared in constant time), and keeps one record per
// app and user id (best score and hatch list) in a JSON file, rewritten atomically on each update.
// Replies never carry the key. Listens on a loopback address only.
class CloudSaveServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0: any free port
        std::string appId;
        std::string apiKey;
        std::string recordsPath;  // empty: records in memory only
    };
    struct Record {
        double highScore = 0.0;
        std::vector<int> hatches;
    };

    explicit CloudSaveServer(Options options);
    ~CloudSaveServer();
    CloudSaveServer(const CloudSaveServer&) = delete;
    CloudSaveServer& operator=(const CloudSaveServer&) = delete;

    // Binds and serves on a thread of its own; false when the address cannot be bound or is not
    // a loopback address.
    bool Start();
    void Stop();
    int port() const { return port_; }
    std::string BaseAddress() const;

    // For tests: every reply takes this status instead (0: normal service), and replies wait this
    // long before they are sent.
    void SetForcedStatus(int status) { forcedStatus_ = status; }
    void SetReplyDelay(std::chrono::milliseconds delay) { replyDelayMs_ = delay.count(); }

    std::optional<Record> Find(const std::string& userId) const;
    void Put(const std::string& userId, Record record);
    int RequestCount(const std::string& path) const;
    // The bodies received, in order (tests read what the game sent).
    std::vector<std::string> ReceivedBodies(const std::string& path) const;

    static bool IsLoopbackHost(const std::string& host);

private:
    struct Reply {
        int status;
        std::string body;
    };
    Reply Handle(const std::string& path, const std::string& body);
    void LoadRecords();
    bool SaveRecords() const;
    bool WaitDelay();

    Options options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> forcedStatus_{0};
    std::atomic<long long> replyDelayMs_{0};

    mutable std::mutex mutex_;
    std::map<std::string, Record> records_;  // by user id
    std::map<std::string, std::vector<std::string>> received_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
};

}  // namespace cloudsave
