/*
 * Drives the cloud save inside test scenes against a local HTTP service and checks the bodies
 * sent, the lines logged and what the local save holds afterwards. A test normally sets up the
 * service or its settings, builds a scene, starts a fetch, push or merge, and then steps frames
 * until the answer has come back. Because replies arrive while frames run, results are awaited
 * with bounded waits instead of being read straight after the call. The managers and the settings
 * are reached through shared instances, so the order in which services, scenes and log captures
 * are created decides what a test sees. Tests that count requests first let the traffic of the
 * scene's own start-up settle.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FakePlatformBridge.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/TextProperties.h"
#include "game/progression/AnimalManager.h"
#include "game/progression/CloudSaveManager.h"
#include "game/progression/SaveManager.h"
#include "game/progression/UserIdGenerator.h"
#include "game/ui/HighscoreDisplayMenu.h"
#include "engine/core/Redact.h"
#include "tests/game/progression/ProgressionTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace game;
using progressiontest::CloudService;
using progressiontest::FramesUntil;
using progressiontest::kApiKey;
using progressiontest::kAppId;
using UserData = CloudSaveManager::UserData;

namespace {

// What the fetch callback delivered. With called still false the wait ran out, and the other
// members hold their defaults, so callers assert called before they read success as an answer.
struct Fetched {
    bool called = false;
    int calls = 0;
    bool success = false;
    std::optional<UserData> data;
};

// Starts the fetch on the cloud manager and returns what its callback received (bounded wait).
Fetched Fetch(RunTestScene& s, double realSeconds = 5.0) {
    // Shared ownership keeps the result alive for the callback: if the bounded wait ends first,
    // the coroutine can still deliver in a later frame, after this function has returned.
    auto result = std::make_shared<Fetched>();
    CloudSaveManager* cloud = CloudSaveManager::Instance.get();
    cloud->StartCoroutine(cloud->GetUserRoutine([result](bool ok, const std::optional<UserData>& d) {
        result->called = true;
        ++result->calls;
        result->success = ok;
        result->data = d;
    }));
    // The outcome of the wait is not reported here. A timeout shows up as called being false in
    // the returned copy.
    FramesUntil(s, [&] { return result->called; }, realSeconds);
    return *result;
}

std::vector<std::string> Keys(const std::string& body) {
    std::vector<std::string> keys;
    // ordered_json keeps members in the order of the text, while plain nlohmann::json sorts them
    // by name. With the plain type the comparisons in the tests could not check the order in which
    // the body was written.
    const auto j = nlohmann::ordered_json::parse(body);
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Takes the capture of a finished scenario, so call it last: lines logged after it are not looked
// at.
void ExpectKeyNeverLogged(const testsupport::LogCapture& log) {
    for (const auto& l : log.lines) EXPECT_EQ(l.text.find(kApiKey), std::string::npos) << l.text;
}

// The bridge has to be in place before the scene is built, since the manager works out its id
// while starting and logs it there. The log capture is opened before the scene for the same
// reason.
TEST(CloudUserIdTest, TheUserIdIsTheHashOfDeviceIdAndAppId) {
    CloudService service;
    engine::FakePlatformBridge bridge;
    engine::FakePlatformBridge::ScopedCurrent inPlace(bridge);
    {
        testsupport::LogCapture log;
        RunTestScene s;
        // sha256("0123456789abcdef" "eggplay"), first four bytes
        EXPECT_EQ(CloudSaveManager::Instance->UserId(), "0f55bba6");
        // Lines name the ids in their masked form only.
        EXPECT_TRUE(log.Contains("[CloudSaveManager] Initialized with UserId: " + engine::MaskIdentifier("0f55bba6")));
        EXPECT_TRUE(log.Contains("[CloudSaveManager] Android Device ID: " + engine::MaskIdentifier("0123456789abcdef")));
        for (const auto& l : log.lines) {
            EXPECT_EQ(l.text.find("0f55bba6"), std::string::npos) << l.text;
            EXPECT_EQ(l.text.find("0123456789abcdef"), std::string::npos) << l.text;
        }
    }
    // Without the device's own id the engine's identifier is hashed instead.
    bridge.secureDeviceId.reset();
    // The first scene is gone by now, so Instance refers to the manager of the scene built next,
    // which starts with no secure id to read.
    testsupport::LogCapture log;
    RunTestScene s;
    EXPECT_TRUE(log.Contains("[CloudSaveManager] Error getting Android device ID: secure id unavailable"));
    EXPECT_EQ(CloudSaveManager::Instance->UserId(), "90a72982");
    // Hashing the engine's identifier directly gives the same id, which ties the fallback to that
    // identifier and not to some fixed value.
    EXPECT_EQ(UserIdGenerator::GenerateUserId(bridge.engineDeviceId), "90a72982");
    // The form of the id does not depend on the input: four hash bytes written as two hex digits
    // each make eight lower-case characters, also for an empty, a one-character or a non-ASCII
    // device id.
    for (const std::string id : {"", "x", "a-much-longer-device-identifier-with-üñíçødé"}) {
        const std::string u = UserIdGenerator::GenerateUserId(id, kAppId);
        EXPECT_EQ(u.size(), 8u);
        EXPECT_EQ(u.find_first_not_of("0123456789abcdef"), std::string::npos) << u;
    }
}

TEST(CloudFetchTest, AKnownUserIsFetchedWithTheThreeMemberBody) {
    CloudService service;
    ASSERT_TRUE(service.started);
    testsupport::LogCapture log;
    RunTestScene s;
    // The scene fetches on its own when it starts. Letting that finish first keeps its requests
    // out of the counts below and its reply from mixing with the one under test.
    progressiontest::SettleCloudStartup(s, log);
    const std::string id = CloudSaveManager::Instance->UserId();
    // Stored after start-up, so this record is the one the next fetch reads, whatever the start-up
    // traffic left for the user.
    service.server.Put(id, {321.5, {0, 3}});
    const int before = service.server.RequestCount("/get_user");
    const Fetched f = Fetch(s);
    ASSERT_TRUE(f.called);
    // A callback that fires twice would let a caller act on the same reply twice, so the number of
    // calls is checked besides the flag.
    EXPECT_EQ(f.calls, 1);
    EXPECT_TRUE(f.success);
    ASSERT_TRUE(f.data.has_value());
    EXPECT_FLOAT_EQ(f.data->high_score, 321.5f);
    // The list is optional: a missing one and an empty one are different answers, so its presence
    // is checked before its content.
    ASSERT_TRUE(f.data->hatches.has_value());
    EXPECT_EQ(*f.data->hatches, (std::vector<int>{0, 3}));
    ASSERT_EQ(service.server.RequestCount("/get_user"), before + 1);
    const std::string body = service.ReceivedBodies("/get_user").back();
    // Pins both the set of members and their order; a further member in the body fails here as
    // well.
    EXPECT_EQ(Keys(body), (std::vector<std::string>{"user_id", "app_id", "api_key"}));
    EXPECT_EQ(nlohmann::json::parse(body)["user_id"], id);
    ExpectKeyNeverLogged(log);
}

// A 404 creates the user with an empty record and hands that record on in the same frame.
TEST(CloudFetchTest, ANewUserIsCreatedEmpty) {
    // Two services are needed. This one absorbs the scene's start-up fetch, and the second
    // receives the fetch under test, so the user is certain to be unknown there.
    CloudService service;
    testsupport::LogCapture startup;
    RunTestScene s;
    progressiontest::SettleCloudStartup(s, startup);
    // A service that has never seen this user.
    CloudService fresh;
    ASSERT_TRUE(fresh.started);
    testsupport::LogCapture log;
    // The manager built with the first service now reaches the second one, so the address is taken
    // from the current settings when a request is made, not kept from start-up.
    const Fetched f = Fetch(s);
    ASSERT_TRUE(f.called);
    EXPECT_TRUE(f.success);
    ASSERT_TRUE(f.data.has_value());
    EXPECT_EQ(f.data->high_score, 0.0f);
    // A new user gets a present but empty list, not a missing one, which matches the empty array
    // sent to the service below.
    ASSERT_TRUE(f.data->hatches.has_value());
    EXPECT_TRUE(f.data->hatches->empty());
    EXPECT_TRUE(log.Contains("[CloudSaveManager] User not found. Creating new user..."));
    // The callback has already delivered the empty record while the creating request may still be
    // under way, so its arrival has to be awaited separately.
    ASSERT_TRUE(FramesUntil(s, [&] { return fresh.server.RequestCount("/update_user") == 1; }));
    const std::string body = fresh.ReceivedBodies("/update_user").front();
    EXPECT_EQ(Keys(body), (std::vector<std::string>{"user_id", "app_id", "api_key", "high_score", "hatches"}));
    const auto j = nlohmann::json::parse(body);
    EXPECT_EQ(j["high_score"], 0.0);
    EXPECT_EQ(j["hatches"], nlohmann::json::array());
    // Arrival of the request does not prove that it was handled. The success line is logged once
    // the reply is in, and after that the service can be asked for the stored user.
    ASSERT_TRUE(FramesUntil(s, [&] { return log.Contains("Update success: "); }));
    EXPECT_TRUE(fresh.server.Find(CloudSaveManager::Instance->UserId()).has_value()) << "the service now knows the user";
    ExpectKeyNeverLogged(log);
}

// Failures: the caller hears false and nothing is merged. A 2xx reply without a record is one too:
// taken as "nothing in the cloud", it would end the one-time merge for good.
TEST(CloudFetchTest, ServerErrorsTimeoutsRefusedAddressesAndRepliesWithoutARecordReportFailure) {
    // The ways a fetch can fail here. They differ in where they stop: at the address check, on the
    // connection, at the time limit, at the status or while reading the reply.
    enum class Fault { Status500, Timeout, PlainHttpElsewhere, NoRecord, NoServer };
    const struct {
        const char* name;
        Fault fault;
        // Part of a line the manager must log. For the timeout and the stopped service it ends
        // after the prefix, so the wording of the transport error is left open.
        const char* logged;
    } cases[] = {
        {"HTTP 500", Fault::Status500, "[CloudSaveManager] GET failed: HTTP/1.1 500"},
        {"no answer in time", Fault::Timeout, "[CloudSaveManager] GET failed: "},
        {"key would travel in the clear", Fault::PlainHttpElsewhere, "GET failed: the cloud-save host is not an https address"},
        {"a 200 reply without a record", Fault::NoRecord,
         "[CloudSaveManager] GET failed: the reply could not be read (no user record in it)"},
        {"nobody listening", Fault::NoServer, "[CloudSaveManager] GET failed: "},  // last: the service stops
    };
    CloudService service;
    testsupport::LogCapture startup;
    RunTestScene s;
    progressiontest::SettleCloudStartup(s, startup);
    CloudSaveManager& cloud = *CloudSaveManager::Instance;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts from a working service: real address, no forced status, no delay.
        // Without this a fault would carry over into the next case. Stopping the service is not
        // undone, hence its place at the end of the table.
        std::string host = service.server.BaseAddress();
        service.server.SetForcedStatus(0);
        service.server.SetReplyDelay(std::chrono::milliseconds(0));
        // Thirty seconds is longer than the five that Fetch waits. In the cases that keep this
        // value, a failure received in time therefore cannot come from the request limit.
        cloud.requestTimeoutSeconds = 30.0f;
        switch (c.fault) {
            case Fault::Status500: service.server.SetForcedStatus(500); break;
            case Fault::Timeout:
                // The reply is held back for 1.5 s while the request may take 0.3 s, so the limit
                // passes well before an answer exists.
                service.server.SetReplyDelay(std::chrono::milliseconds(1500));
                cloud.requestTimeoutSeconds = 0.3f;
                break;
            case Fault::NoServer: service.server.Stop(); break;
            case Fault::PlainHttpElsewhere: host = "http://saves.example.com"; break;
            case Fault::NoRecord: service.server.SetForcedStatus(200); break;  // forced replies carry no record
        }
        // Replaced after the scene was built, and still effective, because the manager consults
        // the current settings for each fetch. This is how the plain-http host reaches a manager
        // that started with the service's address.
        engine::AppSettings::SetCurrent(engine::AppSettings(
            nlohmann::json{{"cloudSave", {{"host", host}, {"appId", kAppId}, {"apiKey", kApiKey}}}}));
        // Creating a user belongs to the 404 answer alone. Doing it after any other failure could
        // overwrite a good record with an empty one, so the update count must not move.
        const int updates = service.server.RequestCount("/update_user");
        testsupport::LogCapture log;
        const auto t0 = std::chrono::steady_clock::now();
        const Fetched f = Fetch(s);
        ASSERT_TRUE(f.called);
        EXPECT_FALSE(f.success);
        EXPECT_FALSE(f.data.has_value());
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(service.server.RequestCount("/update_user"), updates) << "no user is created";
        if (c.fault == Fault::Timeout) {
            // The bound of 1.4 s lies below the 1.5 s reply delay. Ending sooner shows that the
            // request was cut off and did not simply wait for the late answer.
            EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1400)) << "the limit ended it";
        }
        ExpectKeyNeverLogged(log);
    }
}

TEST(CloudFetchTest, AReplyThatIsNotJsonIsAFailure) {
    // A service of our own that answers 200 with text that is not JSON.
    httplib::Server bad;
    bad.Post("/get_user", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>", "text/html"); });
    // Binding happens on this thread, before the server thread starts, so the port is known when
    // the settings are written.
    const int port = bad.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until the server is stopped, so it needs a thread of its own while
    // this one steps frames.
    std::thread serving([&] { bad.listen_after_bind(); });
    // Set before the scene is built, so the start-up fetch goes to this server too. Plain http
    // passes the address check because the host is this machine.
    engine::AppSettings::SetCurrent(engine::AppSettings(nlohmann::json{
        {"cloudSave", {{"host", "http://127.0.0.1:" + std::to_string(port)}, {"appId", kAppId}, {"apiKey", kApiKey}}}}));
    {
        RunTestScene s;
        testsupport::LogCapture log;
        const Fetched f = Fetch(s);
        ASSERT_TRUE(f.called);
        EXPECT_FALSE(f.success);
        EXPECT_TRUE(log.Contains("GET failed: the reply could not be read"));
    }
    // Stop comes before join: the serving thread leaves its loop once the server is stopped, and
    // joining first would wait forever.
    bad.stop();
    serving.join();
    engine::AppSettings::Reload();
}

// Any https host is accepted, with the scheme in either case; plain http is accepted for loopback
// hosts alone, and other schemes or an address without a host are refused.
TEST(CloudSaveAddressTest, TheKeyGoesOnlyToHttpsOrThisMachine) {
    const struct {
        const char* host;
        bool allowed;
    } cases[] = {
        {"https://saves.example.com", true},      {"HTTPS://saves.example.com/api", true},
        {"http://127.0.0.1:8470", true},          {"http://localhost:8470", true},
        {"http://[::1]:8470", true},              {"http://127.12.0.1", true},
        {"http://saves.example.com", false},      {"http://127.0.0.1.example.com", false},
        {"http://127.0.0.1@saves.example.com", false}, {"http://10.0.0.5:8470", false},
        {"ftp://127.0.0.1", false},               {"", false},
        {"https://", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CloudSaveManager::IsAllowedServiceAddress(c.host), c.allowed) << c.host;
}

// ---- Push and merge ----

TEST(CloudPushTest, ARunEndSendsTheBestScoreAndTheHatchedPositions) {
    CloudService service;
    testsupport::LogCapture startup;
    RunTestScene s;
    progressiontest::SettleCloudStartup(s, startup);
    // A reference into the live save: changes made through it below are what the next push reads,
    // without a call to save in between.
    SaveData& d = SaveManager::Instance->currentSaveData;
    // Hatches travel as positions in this list, not as ids. Chick at 0 and turkey at 3 are
    // hatched, so 0 and 3 are sent; reordering the list would change their meaning.
    d.animalData = {{"chick", "Chick", true}, {"duck", "Duck", false}, {"goose", "Goose", false}, {"turkey", "Turkey", true}};
    d.highestScoreEver = 75.0f;
    testsupport::LogCapture log;
    CloudSaveManager::Instance->PushAllDataToCloud();
    // Checked before a frame has been stepped, so with nothing in flight the push begins within
    // the call itself.
    EXPECT_TRUE(log.Contains("[CloudSaveManager] Pushing hatch data to cloud: 0, 3")) << "sent at once";
    const std::string id = CloudSaveManager::Instance->UserId();
    // Idle means that neither a request in flight nor a waiting push is left, so the service's
    // record can be read.
    ASSERT_TRUE(FramesUntil(s, [&] { return CloudSaveManager::Instance->IsIdle(); }));
    EXPECT_TRUE(log.Contains("[CloudSaveManager] Update success: User updated"));
    ASSERT_TRUE(service.server.Find(id));
    EXPECT_EQ(service.server.Find(id)->highScore, 75.0);
    EXPECT_EQ(service.server.Find(id)->hatches, (std::vector<int>{0, 3}));

    // Pushes made while one is in flight wait for it; the newest of them is what goes.
    service.server.SetReplyDelay(std::chrono::milliseconds(300));
    const int before = service.server.RequestCount("/update_user");
    d.highestScoreEver = 80.0f;
    CloudSaveManager::Instance->PushAllDataToCloud();
    // The second push would carry 80 with no hatches. It waits, and the third, 90 with no hatches,
    // takes its place, so the service sees 80 and then 90: two requests for three pushes.
    d.animalData.clear();
    CloudSaveManager::Instance->PushAllDataToCloud();
    d.highestScoreEver = 90.0f;
    CloudSaveManager::Instance->PushAllDataToCloud();
    ASSERT_TRUE(FramesUntil(s, [&] { return CloudSaveManager::Instance->IsIdle(); }));
    EXPECT_EQ(service.server.Find(id)->highScore, 90.0);
    EXPECT_TRUE(service.server.Find(id)->hatches.empty());
    EXPECT_EQ(service.server.RequestCount("/update_user"), before + 2) << "the first, then the newest";
    EXPECT_TRUE(log.Contains("Pushing hatch data to cloud: ")) << "nothing after the colon";

    service.server.SetReplyDelay(std::chrono::milliseconds(0));
    // The forced status makes the update fail after it was sent. The failure is logged with the
    // status line, and the key must stay out of that line too.
    service.server.SetForcedStatus(500);
    CloudSaveManager::Instance->PushAllDataToCloud();
    ASSERT_TRUE(FramesUntil(s, [&] { return log.Contains("[CloudSaveManager] Update failed: HTTP/1.1 500"); }));
    ExpectKeyNeverLogged(log);
}

// One row of the merge table: the local state, the cloud's record, and what the merge must return,
// send, announce and leave behind.
struct MergeCase {
    const char* name;
    float localBest;
    std::vector<int> localHatched;  // positions hatched in the save
    float cloudBest;
    // No value means that the record has no list. The merge treats it like an empty one, so local
    // hatches count as missing in the cloud and are pushed.
    std::optional<std::vector<int>> cloudHatches;
    // The return value of the merge: true when something was adopted from the cloud. It says
    // nothing about a push, which can happen without a local change.
    bool changed;
    bool pushed;
    // Number of times the restored event is raised. In the table a better score alone gives one,
    // and adopting hatches gives two, with or without a better score.
    int events;
    float bestAfter;
    std::vector<int> hatchedAfter;
};

// The merge is a union: the better best score, and every valid cloud hatch not hatched here; the
// local side is pushed (once) when the cloud lacks its best score or one of its hatches, and what
// is pushed is the union.
TEST(CloudMergeTest, MergeTable) {
    // Take the longer cloud list: local 0 and 3, cloud 1, 2 and 5. The cloud's three are adopted,
    // giving 0, 1, 2, 3, 5, and since the cloud lacks 0 and 3 the union is pushed. Comparing
    // lengths would not do: in the row with equal counts both sides hold two animals and still
    // differ. In the out-of-range row just 0 is left, which both sides have, so nothing happens.
    const MergeCase cases[] = {
        {"better cloud score", 120, {}, 200, std::vector<int>{}, true, false, 1, 200, {}},
        {"better local score", 300, {}, 200, std::vector<int>{}, false, true, 0, 300, {}},
        {"both zero", 0, {}, 0, std::nullopt, false, false, 0, 0, {}},
        {"same animals", 0, {1, 2}, 0, std::vector<int>{2, 1}, false, false, 0, 0, {1, 2}},
        {"equal counts, other animals", 0, {0, 3}, 0, std::vector<int>{1, 2}, true, true, 2, 0, {0, 1, 2, 3}},
        {"longer cloud list", 0, {0, 3}, 0, std::vector<int>{1, 2, 5}, true, true, 2, 0, {0, 1, 2, 3, 5}},
        {"cloud list within the local one", 0, {0, 1, 2}, 0, std::vector<int>{0, 1}, false, true, 0, 0, {0, 1, 2}},
        {"repeats count once", 0, {4}, 0, std::vector<int>{1, 1, 1}, true, true, 2, 0, {1, 4}},
        {"out-of-range entries are ignored", 0, {0}, 0, std::vector<int>{-1, 10, 99, 0}, false, false, 0, 0, {0}},
        {"better score and more animals", 50, {}, 90, std::vector<int>{3}, true, false, 2, 90, {3}},
        {"no hatch list in the cloud", 0, {0}, 0, std::nullopt, false, true, 0, 0, {0}},
    };
    RunTestScene s;
    SaveManager& save = *SaveManager::Instance;
    CloudSaveManager& cloud = *CloudSaveManager::Instance;
    // Merged before, so that pushes go out at once (to no host: they fail, and are logged).
    engine::PlayerPrefs::SetInt(CloudSaveManager::CheckProgressKey, 0);
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The save's records follow the scene's collection.
        SaveData& d = save.currentSaveData;
        // The scene is shared by all rows, so the records are rebuilt from nothing; otherwise
        // hatches adopted in one row would count as local in the next.
        d.animalData.clear();
        for (const AnimalData& a : AnimalManager::Instance->animals) d.animalData.push_back({a.animalID, a.animalName, false});
        for (int i : c.localHatched) d.animalData[static_cast<std::size_t>(i)].hatched = true;
        d.highestScoreEver = c.localBest;
        // Rows that change nothing are also compared with the file, so the file has to hold this
        // row's local state before the merge.
        ASSERT_TRUE(save.SaveGame());
        AnimalManager::Instance->RefreshFromSave();
        // The score text is checked in all rows, so it is brought to the local best before the
        // merge.
        HighscoreDisplayMenu::Instance->CheckAndUpdateHighscore(c.localBest);

        int events = 0;
        auto restored = cloud.OnCloudProgressRestored.Subscribe([&] { ++events; });
        // Opened after the preparation, so the push count below covers the merge alone.
        testsupport::LogCapture log;
        UserData record;
        record.high_score = c.cloudBest;
        record.hatches = c.cloudHatches;
        const bool changed = cloud.RestoreProgressFromCloud(record);
        // The handler writes to a counter that lives for one pass, so it is detached as soon as
        // the merge is done.
        restored.Reset();
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(events, c.events);
        int pushes = 0;
        for (const auto& l : log.lines) pushes += l.text.find("Pushing hatch data to cloud") != std::string::npos;
        // One push at most, also when both the score and the hatches are missing in the cloud.
        EXPECT_EQ(pushes, c.pushed ? 1 : 0);
        std::string unionList;
        // Builds the list in the form the manager logs, such as 0, 1, 2, 3, which shows that the
        // union is sent and not the local list from before the merge.
        for (int i : c.hatchedAfter) unionList += (unionList.empty() ? "" : ", ") + std::to_string(i);
        if (c.pushed) {
            EXPECT_TRUE(log.Contains("[CloudSaveManager] Pushing hatch data to cloud: " + unionList));
        }
        EXPECT_FLOAT_EQ(d.highestScoreEver, c.bestAfter);
        // Read back from disk and decoded, because a merge that changed just the memory would be
        // lost at the next start.
        const auto file = DecodeSaveData(progressiontest::ReadFile(SaveManager::FilePath()));
        ASSERT_TRUE(file.Whole());
        EXPECT_FLOAT_EQ(file.record->highestScoreEver, c.bestAfter);
        if (c.changed) {
            EXPECT_TRUE(log.Contains("[CloudSaveManager] Progress restored from cloud."));
        }
        EXPECT_EQ(s.Find("HighscoreText")->GetComponent<engine::TextProperties>()->text(),
                  engine::NumberFormat::General(c.bestAfter));
        std::vector<int> hatched, inFile;
        for (std::size_t i = 0; i < d.animalData.size(); ++i) {
            if (d.animalData[i].hatched) hatched.push_back(static_cast<int>(i));
            if (file.record->animalData[i].hatched) inFile.push_back(static_cast<int>(i));
        }
        EXPECT_EQ(hatched, c.hatchedAfter);
        EXPECT_EQ(inFile, c.hatchedAfter) << "the adopted hatches are saved";
        // The collection follows the save.
        for (std::size_t i = 0; i < d.animalData.size(); ++i)
            EXPECT_EQ(AnimalManager::Instance->animals[i].hatched, d.animalData[i].hatched) << i;
    }
}

TEST(CloudMergeTest, PendingHatchesAreHandedOverOnce) {
    RunTestScene s;
    CloudSaveManager& cloud = *CloudSaveManager::Instance;
    EXPECT_FALSE(cloud.HasPendingHatches());
    EXPECT_TRUE(cloud.GetPendingHatchesAndClear().empty());
    // Nobody listening: the list waits.
    cloud.OnCloudProgressRestored.Clear();
    // Removes the scene's own listeners as well. With them attached the list would be collected
    // during the merge and nothing would be left to inspect.
    UserData record;
    record.hatches = std::vector<int>{1, 2};
    ASSERT_TRUE(cloud.RestoreProgressFromCloud(record));
    EXPECT_TRUE(cloud.HasPendingHatches());
    // Taking the list also empties it, so a second taker gets nothing and the same hatches are not
    // applied twice.
    EXPECT_EQ(cloud.GetPendingHatchesAndClear(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(cloud.GetPendingHatchesAndClear().empty());
    EXPECT_FALSE(cloud.HasPendingHatches());
}

// The start-up merge runs once per install, after the first successful fetch.
TEST(CloudStartupTest, TheOneTimeMergeClearsItsKeyOnlyAfterASuccessfulFetch) {
    CloudService service;
    engine::FakePlatformBridge bridge;
    engine::FakePlatformBridge::ScopedCurrent inPlace(bridge);
    // The same derivation the manager uses, done here so that the record can be stored before a
    // scene exists; the start-up fetch has to find it.
    const std::string id = UserIdGenerator::GenerateUserId(*bridge.secureDeviceId, kAppId);
    service.server.Put(id, {640.0, {0, 1}});
    // 500 is an error status, whereas a forced 200 answers without a record. Both must count as
    // failed, although the second looks like success by its status.
    for (const int status : {500, 200}) {
        // The service fails, or answers without a record: nothing merged, the key stays due.
        SCOPED_TRACE(status);
        service.server.SetForcedStatus(status);
        testsupport::LogCapture log;
        RunTestScene s;
        ASSERT_NE(s.Find("GameInitializer"), nullptr);
        ASSERT_TRUE(FramesUntil(s, [&] { return log.Contains("[GameInitializer] Failed to load user data from cloud on start."); }));
        // The default of 1 makes an absent key read as due, so a fresh install merges without
        // anything having been written first.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(CloudSaveManager::CheckProgressKey, 1), 1);
        // The service does hold 640 for this user; a score of zero shows that none of it was taken
        // over.
        EXPECT_EQ(SaveManager::Instance->currentSaveData.highestScoreEver, 0.0f);
        service.server.SetForcedStatus(0);
    }
    {
        // A start that reaches the service merges once and clears the key.
        testsupport::LogCapture log;
        RunTestScene s;
        ASSERT_TRUE(FramesUntil(s, [&] { return engine::PlayerPrefs::GetInt(CloudSaveManager::CheckProgressKey, 1) == 0; }));
        EXPECT_TRUE(log.Contains("[GameInitializer] Full save restored: True"));
        EXPECT_FLOAT_EQ(SaveManager::Instance->currentSaveData.highestScoreEver, 640.0f);
        EXPECT_TRUE(AnimalManager::Instance->animals[0].hatched && AnimalManager::Instance->animals[1].hatched);
    }
    {
        // Once done, later starts fetch but do not merge.
        testsupport::LogCapture log;
        RunTestScene s(true, RunTestStart::ReturningAtOpening);
        // Zero is the value a finished merge leaves, as in the scene above.
        engine::PlayerPrefs::SetInt(CloudSaveManager::CheckProgressKey, 0);
        const int fetches = service.server.RequestCount("/get_user");
        // Proves that the start-up fetch took place, so the missing merge below is not just a
        // missing request.
        ASSERT_TRUE(FramesUntil(s, [&] { return service.server.RequestCount("/get_user") > fetches; }));
        s.Run(0.5);
        // The condition never holds, so this uses up its 0.3 s. Something that must not happen
        // cannot be waited for; the pause gives the reply time to arrive and be acted on.
        FramesUntil(s, [] { return false; }, 0.3);
        EXPECT_FALSE(log.Contains("[GameInitializer] Full save restored: "));
        EXPECT_EQ(SaveManager::Instance->currentSaveData.highestScoreEver, 0.0f);
    }
}

}  // namespace
