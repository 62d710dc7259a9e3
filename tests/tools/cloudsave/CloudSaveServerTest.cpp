/*
 * Runs the cloud save server inside the test process, posts JSON to it over the loopback address
 * and checks the replies and the stored records. Put and Find reach the same records without HTTP,
 * even before Start, so a test can prepare and inspect them directly. What lasts is tested by
 * opening another server on the same database file once the first is gone, whether it left its
 * scope or was killed in a forked child.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tools/cloudsave/CloudSaveServer.h"

using cloudsave::CloudSaveServer;

namespace {

constexpr const char* kApp = "eggplay";
constexpr const char* kKey = "dGVzdC1vbmx5LWtleS1mb3ItdGhlLWxvY2FsLXNlcnZp";

// Leftovers are removed first, so a test begins without a database even if its process id was used
// before.
std::string FreshDir(const std::string& name) {
    const auto dir = std::filesystem::path(EGGFIELD_TEST_BINARY_DIR) / "test-data" / "cloudsave" /
                     (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Port 0 lets the system pick a free port, so the real number has to be read from server.port()
// after Start.
CloudSaveServer::Options Options(const std::string& records, int port = 0) {
    CloudSaveServer::Options o;
    o.port = port;
    o.appId = kApp;
    o.apiKey = kKey;
    o.recordsPath = records;
    return o;
}

// The result tests false when no reply came at all, so callers assert on it before they read the
// status or body.
httplib::Result Post(const CloudSaveServer& server, const std::string& path, const nlohmann::json& body) {
    httplib::Client client("127.0.0.1", server.port());
    return client.Post(path.c_str(), body.dump(), "application/json");
}

nlohmann::json Body(const std::string& user, double score, nlohmann::json hatches) {
    return {{"user_id", user}, {"app_id", kApp}, {"api_key", kKey}, {"high_score", score}, {"hatches", hatches}};
}

nlohmann::json Ask(const std::string& user) { return {{"user_id", user}, {"app_id", kApp}, {"api_key", kKey}}; }

// The formats the game speaks, kept in the database across a restart of the server.
TEST(CloudSaveServerTest, RecordsSurviveARestartInTheRequestAndReplyFormats) {
    const std::string db = FreshDir("restart") + "/records.sqlite";
    {
        CloudSaveServer server(Options(db));
        ASSERT_TRUE(server.Start());
        auto missing = Post(server, "/get_user", Ask("ab12cd34"));
        ASSERT_TRUE(missing);
        EXPECT_EQ(missing->status, 404);
        // One path serves both cases: the first post for a user creates the record, the next one
        // updates it, and the message tells which.
        auto created = Post(server, "/update_user", Body("ab12cd34", 0, nlohmann::json::array()));
        ASSERT_TRUE(created);
        EXPECT_EQ(nlohmann::json::parse(created->body), (nlohmann::json{{"status", "success"}, {"message", "User created"}}));
        auto updated = Post(server, "/update_user", Body("ab12cd34", 321.5, {0, 3}));
        ASSERT_TRUE(updated);
        EXPECT_EQ(nlohmann::json::parse(updated->body)["message"], "User updated");
    }
    // The first server has left its scope, so this one can know the user only from the file.
    CloudSaveServer server(Options(db));
    ASSERT_TRUE(server.Start());
    auto got = Post(server, "/get_user", Ask("ab12cd34"));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 200);
    const auto reply = nlohmann::json::parse(got->body);
    EXPECT_EQ(reply["status"], "success");
    EXPECT_EQ(reply["data"], (nlohmann::json{{"user_id", "ab12cd34"}, {"app_id", kApp}, {"high_score", 321.5}, {"hatches", {0, 3}}}));
    EXPECT_EQ(got->body.find(kKey), std::string::npos) << "replies never carry the key";
}

TEST(CloudSaveServerTest, BadRequestsAreRefusedAndChangeNothing) {
    CloudSaveServer server(Options(""));
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(server.Put("ab12cd34", {50.0, {1}}));
    // The wrong key differs in its first 4 characters only, so that request stays well-formed and
    // earns a 401 instead of a 400. The out-of-range numbers 1e400 and 1e20 are written as text:
    // the first is beyond a double, which ends near 1.8e308, and the second far beyond 32 bits.
    const struct {
        const char* name;
        std::string body;
        int status;
    } cases[] = {
        {"not JSON", "{", 400},
        {"nested too deep", std::string(10000, '[') + std::string(10000, ']'), 400},
        {"wrong key", Body("ab12cd34", 1, {}).dump().replace(Body("ab12cd34", 1, {}).dump().find(kKey), 4, "XXXX"), 401},
        {"bad user id", Body("AB/../x", 1, {}).dump(), 400},
        {"score beyond range", R"({"user_id":"ab12cd34","app_id":"eggplay","api_key":")" + std::string(kKey) +
                                   R"(","high_score":1e400,"hatches":[]})", 400},
        {"hatch beyond 32 bits", Body("ab12cd34", 1, {99999999999}).dump(), 400},
        {"hatch 1e20", R"({"user_id":"ab12cd34","app_id":"eggplay","api_key":")" + std::string(kKey) +
                           R"(","high_score":1,"hatches":[1e20]})", 400},
        {"no hatch list", Ask("ab12cd34").dump(), 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        httplib::Client client("127.0.0.1", server.port());
        // The text is sent as it stands, because some of these bodies are not JSON and could not
        // go through Post.
        auto r = client.Post("/update_user", c.body, "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status);
        const auto kept = server.Find("ab12cd34");
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->highScore, 50.0);
        EXPECT_EQ(kept->hatches, std::vector<int>{1});
    }
}

// Two servers on one port would split the users between them.
TEST(CloudSaveServerTest, ASecondServerCannotTakeAPortInUse) {
    CloudSaveServer first(Options(""));
    ASSERT_TRUE(first.Start());
    CloudSaveServer second(Options("", first.port()));
    EXPECT_FALSE(second.Start());
    first.Stop();
    // The object whose Start failed is used again, so a failed Start must leave it able to start
    // later.
    EXPECT_TRUE(second.Start()) << "free again once the first has stopped";
}

// One unreadable record is reported and left alone; the others are served and updated.
TEST(CloudSaveServerTest, AnUnreadableRecordIsSkippedAndTheOthersServed) {
    const std::string db = FreshDir("malformed") + "/records.sqlite";
    {
        CloudSaveServer server(Options(db));
        ASSERT_TRUE(server.Put("aaaa1111", {10.0, {0}}));
        ASSERT_TRUE(server.Put("bbbb2222", {20.0, {1}}));
        ASSERT_TRUE(server.Put("cccc3333", {30.0, {2}}));
    }
    // The damage is done directly in the database, after the server above has closed: a list cut
    // off at "[1," in a row that otherwise stays.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE users SET hatches = '[1,' WHERE user_id = 'bbbb2222'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    CloudSaveServer server(Options(db));
    // Unreadable records are already counted when the database is opened, before Start.
    EXPECT_EQ(server.SkippedRecords(), 1);
    ASSERT_TRUE(server.Start());
    auto bad = Post(server, "/get_user", Ask("bbbb2222"));
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 500) << "not 404: the game would create the user empty";
    for (const auto& [user, score] : {std::pair{"aaaa1111", 10.0}, std::pair{"cccc3333", 30.0}}) {
        auto r = Post(server, "/get_user", Ask(user));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(nlohmann::json::parse(r->body)["data"]["high_score"], score);
    }
    // Writing a good record must not touch the bad row, so a server opened afresh at the end still
    // counts one skipped.
    ASSERT_TRUE(Post(server, "/update_user", Body("aaaa1111", 15, {0, 4})));
    EXPECT_EQ(server.Find("aaaa1111")->hatches, (std::vector<int>{0, 4}));
    EXPECT_FALSE(server.Find("bbbb2222")) << "still there, still unreadable";
    EXPECT_EQ(CloudSaveServer(Options(db)).SkippedRecords(), 1);
}

// A server killed at any moment of its updates keeps every update it answered, whole.
TEST(CloudSaveServerTest, KilledAtRandomMomentsItKeepsEveryAnsweredUpdate) {
    const std::string db = FreshDir("kill") + "/records.sqlite";
    // Ordinary memory is copied by fork, so the child's progress would never reach the parent. The
    // shared mapping is seen by both and keeps its value after the child is killed.
    std::atomic<int>* lastStored = static_cast<std::atomic<int>*>(
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(lastStored, MAP_FAILED);
    new (lastStored) std::atomic<int>(-1);
    // The fixed seed repeats the same delays in every run; where a kill lands still depends on the
    // scheduler.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayUs(0, 8000);
    int previous = 0, roundsWithUpdates = 0;
    for (int round = 0; round < 200; ++round) {
        lastStored->store(-1);
        // The previous round's server is destroyed by now, so the child does not inherit an open
        // SQLite connection, which must not be carried across a fork.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::fclose(stderr);
            CloudSaveServer server(Options(db));
            const auto start = server.Find("ab12cd34");
            // Only the kill ends this loop. It goes on from the stored score, so scores climb from
            // round to round: after 120 comes 121, with 121 % 50 = 21 copies of 121 as its
            // hatches.
            for (int i = start ? static_cast<int>(start->highScore) + 1 : 1;; ++i) {
                // The hatch list grows with the score, so a torn record would show.
                CloudSaveServer::Record r{static_cast<double>(i), std::vector<int>(static_cast<std::size_t>(i % 50), i)};
                // The number is published only after Put has answered, so it never runs ahead of
                // the database. A kill between the two leaves the record one step ahead, which is
                // why the check below is "at least" and not "equal".
                if (server.Put("ab12cd34", r)) lastStored->store(i);
            }
        }
        // Half the kills land while the child opens the database, half among its updates.
        if (round % 2) {
            // The 2 s limit keeps a child that never manages an update from hanging the test.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (lastStored->load() < 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been reaped by now, so this value can no longer change.
        const int stored = lastStored->load();
        roundsWithUpdates += stored >= 0;
        CloudSaveServer server(Options(db));
        ASSERT_TRUE(server.IsOpen());
        EXPECT_EQ(server.SkippedRecords(), 0);
        const auto r = server.Find("ab12cd34");
        // An early kill can come before the first record is written, so having none is accepted as
        // long as this round answered no update.
        if (!r) {
            ASSERT_EQ(stored, -1) << "round " << round << ": an answered update is gone";
            continue;
        }
        const int score = static_cast<int>(r->highScore);
        EXPECT_GE(score, stored) << "round " << round;
        // This also covers rounds without an answered update: what earlier rounds left must still
        // be there.
        EXPECT_GE(score, previous) << "round " << round;
        // The list is rebuilt from the score, so a score from one update with hatches from another
        // fails.
        EXPECT_EQ(r->hatches, std::vector<int>(static_cast<std::size_t>(score % 50), score)) << "round " << round;
        previous = score;
    }
    // The 100 odd rounds each wait for an answered update, so a lower count means that some of
    // them ran into the 2 s limit.
    EXPECT_GE(roundsWithUpdates, 100) << "half the kills came among answered updates";
    ::munmap(lastStored, sizeof(std::atomic<int>));
}

}  // namespace
