/*
 * Tests sharing, the support desk and the leaderboard, each in a small scene holding only the
 * components it needs. The fakes script the answers of the outside services and record what was
 * sent to them, and the checks compare those records and the exact log lines. Many calls are
 * answered some frames later, so a test has to run time between a call and its check. The fakes
 * outlive each Load while the scene does not, so a test that builds more than once clears old
 * records and must not keep old component pointers.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/base/ReleaseController.h"
#include "game/progression/CloudSaveManager.h"
#include "game/services/AdMediationInitializer.h"
#include "game/services/GameTelemetryController.h"
#include "game/services/LeaderboardManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/ShareButtonEventLogger.h"
#include "game/services/ShareManager.h"
#include "game/services/SupportDeskManager.h"
#include "tests/game/services/ServiceFakes.h"

using namespace game;

namespace {

class ShareTest : public ServicesTest {
protected:
    ShareTest() : ServicesTest("share") {}

    void Build(bool withRemoteConfig, bool shareButtonHasButton = true) {
        Load([=, this](engine::Scene& s) {
            auto* t = s.CreateGameObject("Telemetry")->AddComponent<GameTelemetryController>();
            // With the switch off, an event that still arrives shows that the share button's
            // report does not depend on it.
            t->analyticsEnabled = false;
            if (withRemoteConfig)
                config = s.CreateGameObject("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
            share = s.CreateGameObject("ShareManager")->AddComponent<ShareManager>();
            engine::GameObject* go = engine::RectTransform::Create(s, "ShareButton", nullptr)->gameObject();
            if (shareButtonHasButton) {
                button = go->AddComponent<engine::Button>();
                // The listener looks up share when the button is pressed, so it uses the manager
                // of the current scene.
                button->onClick.AddPersistentListener([this] { share->ShareTestMessage(); });
            }
            // Added after the Button on the same object, so the Button is already there when the
            // logger looks for it.
            go->AddComponent<ShareButtonEventLogger>();
        });
    }

    RemoteConfigManager* config = nullptr;
    ShareManager* share = nullptr;
    engine::Button* button = nullptr;
};

TEST_F(ShareTest, PressSharesTheRemoteTextAndIsReportedPastTheGate) {
    struct Case {
        const char* name;
        bool withRemoteConfig;
        std::optional<std::string> remoteLink;  // none: the fetch fails
        std::string shared;
    };
    const Case cases[] = {
        {"fetch failed: the settings' store text", true, std::nullopt, "https://example.test/eggfield"},
        {"remote link", true, std::string("https://example.test/get-eggfield"), "https://example.test/get-eggfield"},
        {"no remote configuration in the scene", false, std::nullopt, "https://example.test/eggfield"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case without a link makes the fetch fail. The second case's link stays in the fake
        // during the third, but that scene has no manager to read it.
        fakes.remoteConfig.fetchAnswer =
            c.remoteLink ? sdk::ScriptedAnswer::Success() : sdk::ScriptedAnswer::Failure("offline");
        if (c.remoteLink) fakes.remoteConfig.remoteValues = {{"share_link", *c.remoteLink}};
        fakes.bridge.shares.clear();
        fakes.analytics.events.clear();
        Build(c.withRemoteConfig);
        if (config) {
            // The returned task is not kept; the 0.1 s of frames that follow give the fetch time
            // to end before the press.
            config->FetchAndActivateRemoteConfig();
            Run(0.1);
        }
        button->onClick.Invoke();
        ASSERT_EQ(fakes.bridge.shares.size(), 1u);
        EXPECT_EQ(fakes.bridge.shares[0].text, c.shared);
        EXPECT_EQ(fakes.bridge.shares[0].chooserTitle, "Share via");
        EXPECT_EQ(fakes.EventCount("share_button_clicked"), 1) << "sent with the analytics switch off";
        // Build leaves config untouched when it adds no manager. Without this reset, the third
        // case would call into the destroyed scene of the second.
        config = nullptr;
    }
}

TEST_F(ShareTest, FailedShareIsOneLine) {
    fakes.bridge.shareError = "no activity";
    Build(true);
    button->onClick.Invoke();
    EXPECT_EQ(Lines("ShareManager"), std::vector<std::string>{"Error while sharing: no activity"});
}

// The line is already there after the single frame that Load steps. The button pointer stays null
// here, so nothing can be pressed.
TEST_F(ShareTest, LoggerWithoutAButtonSaysSoOnceAndSendsNothing) {
    Build(true, false);
    EXPECT_EQ(Lines("ShareButtonEventLogger").size(), 1u);
    Run(0.5);
    EXPECT_EQ(fakes.EventCount("share_button_clicked"), 0);
}

class SupportDeskTest : public ServicesTest {
protected:
    SupportDeskTest() : ServicesTest("supportdesk") {}

    // The cloud save manager is included because the login takes its user id from there.
    void Build() {
        Load([this](engine::Scene& s) {
            cloud = s.CreateGameObject("CloudSaveManager")->AddComponent<CloudSaveManager>();
            desk = s.CreateGameObject("SupportDeskManager")->AddComponent<SupportDeskManager>();
        });
    }
    CloudSaveManager* cloud = nullptr;
    SupportDeskManager* desk = nullptr;
};

TEST_F(SupportDeskTest, InstallsThenLogsInOneSecondLaterUnderTheCloudUserId) {
    Build();
    ASSERT_EQ(fakes.supportDesk.installations.size(), 1u);
    const auto& install = fakes.supportDesk.installations[0];
    EXPECT_EQ(install.platformId, "test-platform");
    EXPECT_EQ(install.domain, "support.example.test");
    // The std::string picks the text alternative outright, since a bare literal is a pointer and
    // can also convert to bool.
    const sdk::SupportDesk::ConfigMap expectedConfig{{"enableLogging", true},
                                                     {"apiKey", std::string("0123456789abcdef0123456789abcdef")}};
    EXPECT_EQ(install.config, expectedConfig);
    // With the frame stepped by Load this makes about 0.92 s, just short of the one-second delay.
    // The next 0.2 s pass it, so the login must fall between the two checks.
    Run(0.9);
    EXPECT_TRUE(fakes.supportDesk.logins.empty());
    Run(0.2);
    ASSERT_EQ(fakes.supportDesk.logins.size(), 1u);
    const std::string id = cloud->UserId();
    // The masks below depend on this length: the 8-character id is hidden whole, and "Player_"
    // plus the id makes 15 characters, of which the first four are shown.
    ASSERT_EQ(id.size(), 8u);
    const std::map<std::string, std::string> expectedUser{{"userId", id}, {"userName", "Player_" + id}};
    EXPECT_EQ(fakes.supportDesk.logins[0], expectedUser);
    // The login line names both values by their masks.
    EXPECT_EQ(LineCount("[userId, ***(8)], [userName, Play***(15)]"), 1);
    EXPECT_EQ(LineCount("True"), 1);
    // Goes through every captured line, whichever component wrote it.
    for (const auto& l : log.lines) {
        EXPECT_EQ(l.text.find("0123456789abcdef0123456789abcdef"), std::string::npos) << "the key is never logged";
        EXPECT_EQ(l.text.find(id), std::string::npos) << "nor the user id: " << l.text;
    }
}

// The support desk's own logging and ad mediation's test devices belong to testing builds.
TEST_F(SupportDeskTest, SdkLoggingAndTestDevicesOnlyOutsideRelease) {
    for (bool release : {false, true}) {
        SCOPED_TRACE(release ? "release" : "testing");
        fakes.supportDesk.installations.clear();
        // Emptied before each build, so the empty list expected for release means that nothing set
        // it, not that it was left from the testing round.
        fakes.mediation.SetTestDeviceAdvertisingIdentifiers({});
        AdMediationInitializer* mediation = nullptr;
        Load([&](engine::Scene& s) {
            // The release switch is created and set first, so it already holds when the components
            // after it are added.
            s.CreateGameObject("Release")->AddComponent<ReleaseController>()->isRelease = release;
            s.CreateGameObject("SupportDeskManager")->AddComponent<SupportDeskManager>();
            mediation = s.CreateGameObject("AdMediationInitializer")->AddComponent<AdMediationInitializer>();
        });
        mediation->InitializeAdMediation();
        ASSERT_EQ(fakes.supportDesk.installations.size(), 1u);
        EXPECT_EQ(std::get<bool>(fakes.supportDesk.installations[0].config.at("enableLogging")), !release);
        EXPECT_EQ(fakes.mediation.TestDeviceAdvertisingIdentifiers(),
                  release ? std::vector<std::string>{} : std::vector<std::string>{"test-device-1"});
    }
}

TEST_F(SupportDeskTest, FailedInstallIsLoggedAndNoLoginFollows) {
    fakes.supportDesk.installError = "bad domain";
    Build();
    // Well past the one-second login delay, so the empty list means that the login was dropped,
    // not that it is still to come.
    Run(1.5);
    EXPECT_TRUE(fakes.supportDesk.logins.empty());
    EXPECT_EQ(LineCount("bad domain"), 1);
    // The failed install does not block these two calls: they still reach the SDK and are logged.
    desk->ShowFAQs();
    desk->StartConversation();
    EXPECT_EQ(fakes.supportDesk.faqShows, 1);
    EXPECT_EQ(fakes.supportDesk.conversationShows, 1);
    EXPECT_EQ(LineCount("ShowFAQs: Called native ShowFAQs."), 1);
    EXPECT_EQ(LineCount("StartConversation: Called native ShowConversation."), 1);

    // Without an SDK instance the buttons say so.
    sdk::SupportDesk::SetUnavailable();
    desk->ShowFAQs();
    desk->StartConversation();
    // Puts the fake back after SetUnavailable, so the current service is the fixture's own again.
    sdk::SupportDesk::SetCurrent(&fakes.supportDesk);
    EXPECT_EQ(fakes.supportDesk.faqShows, 1);
    // One line for each of the two calls, while the count of FAQ shows stays at 1.
    EXPECT_EQ(LineCount("instance is missing"), 2);
}

TEST_F(SupportDeskTest, KeepsTheLastHundredLogLines) {
    Build();
    desk->logMessages.clear();
    // The desk collects lines logged by anyone, each with its level in front. Of the 150 lines,
    // numbers 0 to 49 are pushed out, which leaves 50 as the oldest, at the front.
    for (int i = 0; i < 150; ++i) engine::Debug::LogWarning("line " + std::to_string(i));
    ASSERT_EQ(desk->logMessages.size(), 100u);
    EXPECT_EQ(desk->logMessages.front(), "[Warning] line 50");
    EXPECT_EQ(desk->logMessages.back(), "[Warning] line 149");
}

class LeaderboardTest : public ServicesTest {
protected:
    LeaderboardTest() : ServicesTest("leaderboard") {}
    void Build() {
        Load([this](engine::Scene& s) { board = s.CreateGameObject("LeaderboardManager")->AddComponent<LeaderboardManager>(); });
    }
    LeaderboardManager* board = nullptr;
};

TEST_F(LeaderboardTest, SubmittedScoresComeBackHighestFirst) {
    Build();
    board->SubmitScore("Ann", 5);
    board->SubmitScore("Bo", 12);
    board->SubmitScore("Cy", 7);
    // Lets the writes land before the board is read.
    Run(0.1);
    ASSERT_EQ(fakes.database.writes.size(), 3u);
    EXPECT_EQ(fakes.database.writes[0].path.front(), "leaderboard");
    EXPECT_EQ(fakes.database.writes[0].value, nlohmann::json({{"playerName", "Ann"}, {"score", 5}}));
    board->GetLeaderboard();
    Run(0.1);
    // The scores were sent as 5, 12, 7, so this order comes from sorting and not from the order of
    // arrival.
    EXPECT_EQ(Lines("LeaderboardManager"),
              (std::vector<std::string>{"Player: Bo Score: 12", "Player: Cy Score: 7", "Player: Ann Score: 5"}));
    fakes.database.readAnswer = sdk::ScriptedAnswer::Failure("permission denied");
    board->GetLeaderboard();
    Run(0.1);
    EXPECT_EQ(LineCount("Error retrieving leaderboard: permission denied"), 1);
}

// What others wrote is read back one entry at a time: entries that are not a plain name and a
// whole score from 0 to the 32-bit limit are passed over, the rest come back highest first.
TEST_F(LeaderboardTest, BadEntriesAreSkippedOneByOneAndTheGoodOnesComeBackInScoreOrder) {
    Build();
    // Four of the fourteen entries are good: Bo, Cy, Ann and Zoë. Several bad ones have higher
    // scores, up to 70, and would head the list if they were let through. A score of 3.0 counts as
    // whole and prints as 3, while 2.5 does not.
    fakes.database.Tree() = {{"leaderboard", {
        {"-a1", {{"playerName", "Ann"}, {"score", 5}}},
        {"-a2", {{"playerName", 7}, {"score", 50}}},                       // wrong type of name
        {"-a3", {{"playerName", "Wrong"}, {"score", "60"}}},               // wrong type of score
        {"-a4", {{"playerName", "Bo"}, {"score", 12}}},
        {"-a5", {{"playerName", "Huge"}, {"score", 1e20}}},
        {"-a6", {{"playerName", "Minus"}, {"score", -3}}},
        {"-a7", {{"playerName", ""}, {"score", 40}}},
        {"-a8", {{"playerName", std::string(200, 'x')}, {"score", 45}}},
        {"-a9", {{"playerName", "<b>Cy</b>"}, {"score", 7}}},              // markup stays plain text
        {"-b1", {{"playerName", "Half"}, {"score", 2.5}}},
        {"-b2", "not an entry"},
        {"-b3", {{"playerName", "Two\nLines"}, {"score", 30}}},
        {"-b4", {{"score", 70}}},
        {"-b5", {{"playerName", "Zo\u00eb"}, {"score", 3.0}}},
    }}};
    board->GetLeaderboard();
    Run(0.1);
    // The skipped entries are summed up in one line ahead of the players, not reported one by one.
    EXPECT_EQ(Lines("LeaderboardManager"),
              (std::vector<std::string>{"Skipped 10 malformed leaderboard entries.", "Player: Bo Score: 12",
                                        "Player: <b>Cy</b> Score: 7", "Player: Ann Score: 5",
                                        "Player: Zo\u00eb Score: 3"}));
}

TEST_F(LeaderboardTest, ReadsTheHundredBestAndSubmitsOnlyCheckedEntries) {
    Build();
    nlohmann::json entries = nlohmann::json::object();
    // Each score equals the player's number, so the hundred best run from 149 down to 50 and the
    // last line can be worked out.
    for (int i = 0; i < 150; ++i) {
        char key[8];
        // The longest key, "-k149", takes six bytes with its terminator, so eight are enough.
        std::snprintf(key, sizeof key, "-k%03d", i);
        entries[key] = {{"playerName", "P" + std::to_string(i)}, {"score", i}};
    }
    fakes.database.Tree() = {{"leaderboard", entries}};
    board->GetLeaderboard();
    Run(0.1);
    const auto lines = Lines("LeaderboardManager");
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines.front(), "Player: P149 Score: 149");
    EXPECT_EQ(lines.back(), "Player: P50 Score: 50");

    // Empties the board. The entries above were put straight into the tree, so the fake's list of
    // writes holds nothing but the submissions below.
    fakes.database.Tree() = nullptr;
    log.lines.clear();
    // Each pair breaks one rule: an empty name, 25 letters, a control character, a score below
    // zero, and a byte that is not valid UTF-8.
    for (const auto& [name, score] : std::vector<std::pair<std::string, int>>{
             {"", 1}, {std::string(25, 'n'), 1}, {"Tab\tName", 1}, {"Bo", -1}, {std::string("\xff"), 1}})
        board->SubmitScore(name, score);
    // These sit on the limits and must pass: 24 letters with a score of 0, then the largest 32-bit
    // score with a name outside ASCII.
    board->SubmitScore(std::string(24, 'n'), 0);
    board->SubmitScore("Zo\u00eb", 2147483647);
    Run(0.1);
    // The refused pairs do not reach the database at all; each leaves one log line instead, five
    // in total.
    ASSERT_EQ(fakes.database.writes.size(), 2u);
    EXPECT_EQ(fakes.database.writes[0].value, nlohmann::json({{"playerName", std::string(24, 'n')}, {"score", 0}}));
    EXPECT_EQ(fakes.database.writes[1].value, nlohmann::json({{"playerName", "Zo\u00eb"}, {"score", 2147483647}}));
    EXPECT_EQ(LineCount("Score not submitted: "), 5);
}

}  // namespace
