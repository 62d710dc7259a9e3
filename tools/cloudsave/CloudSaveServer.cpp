#include "tools/cloudsave/CloudSaveServer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace cloudsave {

namespace {

constexpr std::size_t kMaxBody = 64 * 1024;
constexpr std::size_t kMaxHatches = 4096;

std::string Message(const char* status, const std::string& message) {
    return nlohmann::json{{"status", status}, {"message", message}}.dump();
}

// Equal length and content, without an early exit that would tell how much of a key matched.
bool SameSecret(const std::string& a, const std::string& b) {
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const std::string& longer = a.size() >= b.size() ? a : b;
    for (std::size_t i = 0; i < longer.size(); ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

bool IsUserId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

std::string StringMember(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

CloudSaveServer::CloudSaveServer(Options options) : options_(std::move(options)) { LoadRecords(); }

CloudSaveServer::~CloudSaveServer() { Stop(); }

bool CloudSaveServer::IsLoopbackHost(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

std::string CloudSaveServer::BaseAddress() const {
    return "http://" + options_.host + ":" + std::to_string(port_);
}

bool CloudSaveServer::Start() {
    if (server_ || !IsLoopbackHost(options_.host)) return false;
    server_ = std::make_unique<httplib::Server>();
    server_->set_payload_max_length(kMaxBody);
    server_->set_read_timeout(5, 0);
    for (const char* path : {"/get_user", "/update_user"}) {
        server_->Post(path, [this, path](const httplib::Request& req, httplib::Response& res) {
            const Reply r = Handle(path, req.body);
            if (!WaitDelay()) return;
            res.status = r.status;
            res.set_content(r.body, "application/json");
        });
    }
    port_ = options_.port == 0 ? server_->bind_to_any_port(options_.host)
                               : (server_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port_ <= 0) {
        server_.reset();
        port_ = 0;
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    for (int i = 0; i < 500 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return server_->is_running();
}

void CloudSaveServer::Stop() {
    if (!server_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

bool CloudSaveServer::WaitDelay() {
    const long long ms = replyDelayMs_.load();
    if (ms <= 0) return true;
    std::unique_lock<std::mutex> lock(mutex_);
    stopSignal_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
    return !stopping_;
}

CloudSaveServer::Reply CloudSaveServer::Handle(const std::string& path, const std::string& body) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        received_[path].push_back(body);
    }
    if (const int forced = forcedStatus_.load(); forced != 0) return {forced, Message("error", "forced failure")};

    nlohmann::json j;
    try {
        j = nlohmann::json::parse(body);
    } catch (const nlohmann::json::exception&) {
        return {400, Message("error", "body is not JSON")};
    }
    if (!j.is_object()) return {400, Message("error", "body is not a JSON object")};
    if (!SameSecret(StringMember(j, "api_key"), options_.apiKey) || options_.apiKey.empty() ||
        StringMember(j, "app_id") != options_.appId)
        return {401, Message("error", "unknown app or key")};
    const std::string userId = StringMember(j, "user_id");
    if (!IsUserId(userId)) return {400, Message("error", "bad user_id")};

    std::lock_guard<std::mutex> lock(mutex_);
    if (path == "/get_user") {
        auto it = records_.find(userId);
        if (it == records_.end()) return {404, Message("error", "User not found")};
        nlohmann::json data{{"user_id", userId},
                            {"app_id", options_.appId},
                            {"high_score", it->second.highScore},
                            {"hatches", it->second.hatches}};
        return {200, nlohmann::json{{"status", "success"}, {"data", data}}.dump()};
    }

    Record record;
    auto score = j.find("high_score");
    if (score == j.end() || !score->is_number()) return {400, Message("error", "bad high_score")};
    record.highScore = score->get<double>();
    auto hatches = j.find("hatches");
    if (hatches == j.end() || !hatches->is_array() || hatches->size() > kMaxHatches)
        return {400, Message("error", "bad hatches")};
    for (const auto& h : *hatches) {
        if (!h.is_number_integer()) return {400, Message("error", "bad hatches")};
        record.hatches.push_back(h.get<int>());
    }
    Record previous;
    const bool existed = records_.count(userId) != 0;
    if (existed) previous = records_[userId];
    records_[userId] = record;
    if (!SaveRecords()) {
        if (existed) records_[userId] = previous;
        else records_.erase(userId);
        return {500, Message("error", "records could not be stored")};
    }
    return {200, Message("success", existed ? "User updated" : "User created")};
}

std::optional<CloudSaveServer::Record> CloudSaveServer::Find(const std::string& userId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = records_.find(userId);
    if (it == records_.end()) return std::nullopt;
    return it->second;
}

void CloudSaveServer::Put(const std::string& userId, Record record) {
    std::lock_guard<std::mutex> lock(mutex_);
    records_[userId] = std::move(record);
    SaveRecords();
}

int CloudSaveServer::RequestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = received_.find(path);
    return it == received_.end() ? 0 : static_cast<int>(it->second.size());
}

std::vector<std::string> CloudSaveServer::ReceivedBodies(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = received_.find(path);
    return it == received_.end() ? std::vector<std::string>{} : it->second;
}

// File layout: {"app_id": "...", "users": {"<user id>": {"high_score": 0, "hatches": []}}}.
void CloudSaveServer::LoadRecords() {
    if (options_.recordsPath.empty()) return;
    std::ifstream in(options_.recordsPath, std::ios::binary);
    if (!in) return;
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        const auto& users = j.at("users");
        for (auto it = users.begin(); it != users.end(); ++it) {
            Record r;
            r.highScore = it->value("high_score", 0.0);
            for (const auto& h : it->value("hatches", nlohmann::json::array()))
                if (h.is_number_integer()) r.hatches.push_back(h.get<int>());
            records_[it.key()] = std::move(r);
        }
    } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "cloudsave: records file %s not readable (%s); starting empty\n",
                     options_.recordsPath.c_str(), e.what());
        records_.clear();
    }
}

bool CloudSaveServer::SaveRecords() const {
    if (options_.recordsPath.empty()) return true;
    nlohmann::json users = nlohmann::json::object();
    for (const auto& [id, r] : records_) users[id] = {{"high_score", r.highScore}, {"hatches", r.hatches}};
    const std::string text = nlohmann::json{{"app_id", options_.appId}, {"users", users}}.dump(2);
    const std::string temp = options_.recordsPath + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, options_.recordsPath, ec);
    return !ec;
}

}  // namespace cloudsave
