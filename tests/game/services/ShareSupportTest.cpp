#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/CloudSaveManager.h"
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
            t->analyticsEnabled = false;
            if (withRemoteConfig)
                config = s.CreateGameObject("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
            share = s.CreateGameObject("ShareManager")->AddComponent<ShareManager>();
            engine::GameObject* go = engine::RectTransform::Create(s, "ShareButton", nullptr)->gameObject();
            if (shareButtonHasButton) {
                button = go->AddComponent<engine::Button>();
                button->onClick.AddPersistentListener([this] { share->ShareTestMessage(); });
            }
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
        {"fetch failed: the empty text", true, std::nullopt, ""},
        {"remote link", true, std::string("https://example.test/get-eggfield"), "https://example.test/get-eggfield"},
        {"no remote configuration in the scene", false, std::nullopt, "https://example.test/eggfield"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.remoteConfig.fetchAnswer =
            c.remoteLink ? sdk::ScriptedAnswer::Success() : sdk::ScriptedAnswer::Failure("offline");
        if (c.remoteLink) fakes.remoteConfig.remoteValues = {{"share_link", *c.remoteLink}};
        fakes.bridge.shares.clear();
        fakes.analytics.events.clear();
        Build(c.withRemoteConfig);
        if (config) {
            config->FetchAndActivateRemoteConfig();
            Run(0.1);
        }
        button->onClick.Invoke();
        ASSERT_EQ(fakes.bridge.shares.size(), 1u);
        EXPECT_EQ(fakes.bridge.shares[0].text, c.shared);
        EXPECT_EQ(fakes.bridge.shares[0].chooserTitle, "Share via");
        EXPECT_EQ(fakes.EventCount("share_button_clicked"), 1) << "sent with the analytics switch off";
        config = nullptr;
    }
}

TEST_F(ShareTest, FailedShareIsOneLine) {
    fakes.bridge.shareError = "no activity";
    Build(true);
    button->onClick.Invoke();
    EXPECT_EQ(Lines("ShareManager"), std::vector<std::string>{"Error while sharing: no activity"});
}

TEST_F(ShareTest, LoggerWithoutAButtonSaysSoOnceAndSendsNothing) {
    Build(true, false);
    EXPECT_EQ(Lines("ShareButtonEventLogger").size(), 1u);
    Run(0.5);
    EXPECT_EQ(fakes.EventCount("share_button_clicked"), 0);
}

class SupportDeskTest : public ServicesTest {
protected:
    SupportDeskTest() : ServicesTest("supportdesk") {}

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
    const sdk::SupportDesk::ConfigMap expectedConfig{{"enableLogging", true},
                                                     {"apiKey", std::string("0123456789abcdef0123456789abcdef")}};
    EXPECT_EQ(install.config, expectedConfig);
    Run(0.9);
    EXPECT_TRUE(fakes.supportDesk.logins.empty());
    Run(0.2);
    ASSERT_EQ(fakes.supportDesk.logins.size(), 1u);
    const std::string id = cloud->UserId();
    ASSERT_EQ(id.size(), 8u);
    const std::map<std::string, std::string> expectedUser{{"userId", id}, {"userName", "Player_" + id}};
    EXPECT_EQ(fakes.supportDesk.logins[0], expectedUser);
    EXPECT_EQ(LineCount("[userId, " + id + "], [userName, Player_" + id + "]"), 1);
    EXPECT_EQ(LineCount("True"), 1);
    for (const auto& l : log.lines)
        EXPECT_EQ(l.text.find("0123456789abcdef0123456789abcdef"), std::string::npos) << "the key is never logged";
}

TEST_F(SupportDeskTest, FailedInstallIsLoggedAndNoLoginFollows) {
    fakes.supportDesk.installError = "bad domain";
    Build();
    Run(1.5);
    EXPECT_TRUE(fakes.supportDesk.logins.empty());
    EXPECT_EQ(LineCount("bad domain"), 1);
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
    sdk::SupportDesk::SetCurrent(&fakes.supportDesk);
    EXPECT_EQ(fakes.supportDesk.faqShows, 1);
    EXPECT_EQ(LineCount("instance is missing"), 2);
}

TEST_F(SupportDeskTest, KeepsTheLastHundredLogLines) {
    Build();
    desk->logMessages.clear();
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
    Run(0.1);
    ASSERT_EQ(fakes.database.writes.size(), 3u);
    EXPECT_EQ(fakes.database.writes[0].path.front(), "leaderboard");
    EXPECT_EQ(fakes.database.writes[0].value, nlohmann::json({{"playerName", "Ann"}, {"score", 5}}));
    board->GetLeaderboard();
    Run(0.1);
    EXPECT_EQ(Lines("LeaderboardManager"),
              (std::vector<std::string>{"Player: Bo Score: 12", "Player: Cy Score: 7", "Player: Ann Score: 5"}));
    fakes.database.readAnswer = sdk::ScriptedAnswer::Failure("permission denied");
    board->GetLeaderboard();
    Run(0.1);
    EXPECT_EQ(LineCount("Error retrieving leaderboard: permission denied"), 1);
}

}  // namespace
