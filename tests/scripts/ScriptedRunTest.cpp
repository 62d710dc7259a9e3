#include <gtest/gtest.h>

#include "tests/scripts/Picture.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/progression/SaveData.h"
#include "sdk/consent/DesktopConsentInformation.h"

namespace fs = std::filesystem;

namespace {

// The real program plays the scripts of this folder on a data folder of its own, started with
// --seed 7; screenshots and the program's output land in the build folder.
class ScriptedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(EGGFIELD_TEST_BINARY_DIR) / "test-output" / "scripts" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    // The pause between two interstitials, in seconds of the device's clock, as remote
    // configuration serves it.
    // A player who settled consent and the terms on an earlier start, with a best score and the
    // chick hatched.
    void ReturningPlayer(bool tutorialSeen) {
        game::SaveData save;
        save.settings.GDPRConsent = true;
        save.settings.hasSeenSwipeTutorial = tutorialSeen;
        save.highestScoreEver = 420;
        save.totalAnimalsHatched = 1;
        save.animalData.push_back({"chick", "Chick", true});
        const nlohmann::ordered_json j = save;
        std::ofstream(dir / "data" / "savedata.json") << j.dump(2);
        std::ofstream(dir / "data" / sdk::DesktopConsentInformation::kFileName) << R"({"status": 3, "personalisedAds": true})";
    }
    nlohmann::json Saved() const {
        std::ifstream f(dir / "data" / "savedata.json");
        return nlohmann::json::parse(f);
    }
    void MinNoAdTime(int seconds) {
        std::ofstream(dir / "data" / "remote_config.json") << R"({"min_no_ad_time": )" << seconds << "}";
    }
    int Run(const std::string& script, const std::string& args, const std::string& out = "out.txt") {
        const std::string cmd = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                                std::string(EGGFIELD_TEST_BINARY_DIR) + "/app/eggfield' --seed 7 --data-dir '" +
                                (dir / "data").string() + "' --script '" + EGGFIELD_TEST_SOURCE_DIR +
                                "/tests/scripts/" + script + "' " + args + " > " + out + " 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output(const std::string& out = "out.txt") const {
        std::ifstream f(dir / out);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> out;
        std::ifstream f(dir / "data" / "analytics.jsonl");
        for (std::string line; std::getline(f, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : Events()) names.push_back(e["name"]);
        return names;
    }
    void ExpectTheWholeRun() {
        const nlohmann::json* ended = nullptr;
        const auto events = Events();
        for (const auto& e : events)
            if (e["name"] == "game_ended" && !ended) ended = &e;
        const auto names = EventNames();
        ASSERT_NE(ended, nullptr) << "the run ended on a collision\n" << Output();
        EXPECT_EQ(std::count(names.begin(), names.end(), "game_started"), 2)
            << "started, and started again from the returned start button\n" << Output();
        const auto& p = (*ended)["parameters"];
        ASSERT_TRUE(p.contains("time_survived") && p.contains("score"));
        EXPECT_GT(p["time_survived"].get<double>(), 1.0);
        EXPECT_TRUE(p["score"].is_number_integer());
        const auto start = std::find(names.begin(), names.end(), "game_started");
        const auto end = std::find(names.begin(), names.end(), "game_ended");
        EXPECT_LT(start, end);
        // The ad service came up once consent was given: its first interstitial loads before the run.
        const auto load = std::find(names.begin(), names.end(), "load_ad");
        EXPECT_LT(load, start) << Output();
    }
    fs::path dir;
};

using testsupport::Picture;

// Colour checks on a screenshot, in fractions of 0..1.
bool Near(const std::array<float, 3>& c, float r, float g, float b, float tolerance = 0.12f) {
    return std::abs(c[0] - r) < tolerance && std::abs(c[1] - g) < tolerance && std::abs(c[2] - b) < tolerance;
}
bool Orange(const std::array<float, 3>& c) { return c[0] > 0.85f && c[1] > 0.45f && c[1] < 0.75f && c[2] < 0.3f; }

TEST_F(ScriptedRunTest, HeadlessFirstStartFromConsentToASecondRun) {
    MinNoAdTime(0);  // a headless run is faster than the clock that paces the ads
    ASSERT_EQ(Run("first-start.script", "--headless"), 0) << Output();
    ExpectTheWholeRun();
    for (const char* shot : {"first-consent.png", "first-terms.png", "run-menu.png", "run-playing.png", "run-end.png",
                             "run-ad-card.png", "run-menu-again.png"})
        EXPECT_TRUE(fs::exists(dir / shot)) << shot;
    const std::string out = Output();
    EXPECT_NE(out.find("[AdConsentManager] Consent form action completed"), std::string::npos) << out;
    EXPECT_NE(out.find("[AdMediationInitializer] Ad mediation SDK initialization requested."), std::string::npos);
    EXPECT_EQ(out.find("gave up waiting"), std::string::npos) << out;
    const auto names = EventNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "ad_impression"), names.end()) << "the card between the runs";
}

// A new player on the desktop build, drawn by the GL renderer on software GL: the consent
// dialog, the splash, the terms popup, the menu, a run, its end screen, the interstitial card
// between the runs, the menu again; then the program's second start goes from the splash
// straight to the menu, with no terms popup.
TEST_F(ScriptedRunTest, FirstStartInPicturesAndASecondStartWithoutTheTerms) {
    MinNoAdTime(10);  // the first run takes longer than that in real time
    ASSERT_EQ(Run("first-start.script", "--width 540 --height 960"), 0) << Output();
    ExpectTheWholeRun();
    EXPECT_EQ(Output().find("gave up waiting"), std::string::npos) << Output();
    Picture consent, splash, terms, menu, playing, end, card, again;
    for (auto [picture, file] : {std::pair{&consent, "first-consent.png"}, {&splash, "first-splash.png"},
                                 {&terms, "first-terms.png"}, {&menu, "run-menu.png"}, {&playing, "run-playing.png"},
                                 {&end, "run-end.png"}, {&card, "run-ad-card.png"}, {&again, "run-menu-again.png"}})
        ASSERT_TRUE(picture->Load(dir / file)) << file;

    EXPECT_TRUE(Near(consent.Mean(0.09f, 0.5f), 1.0f, 1.0f, 1.0f, 0.05f)) << "the consent dialog's white panel";
    EXPECT_TRUE(Near(consent.Mean(0.6f, 0.655f), 0.27f, 0.66f, 0.33f)) << "its green Accept button";
    EXPECT_TRUE(Near(splash.Mean(0.5f, 0.1f), 0.62f, 0.83f, 0.95f)) << "the splash's sky";
    EXPECT_TRUE(Near(terms.Mean(0.15f, 0.37f), 1.0f, 0.97f, 0.88f, 0.06f)) << "the terms popup's cream card";
    EXPECT_TRUE(Near(terms.Mean(0.36f, 0.7f), 0.3f, 0.75f, 0.35f)) << "its green Accept button";
    EXPECT_TRUE(Orange(menu.Mean(0.35f, 0.83f))) << "the menu's orange start button, undimmed";
    const auto field = playing.Mean(0.5f, 0.8f);
    EXPECT_GT(field[1], field[0]);
    EXPECT_GT(field[1], field[2]) << "the run shows the green field";
    const auto playAgain = end.Mean(0.235f, 0.83f);
    EXPECT_LT(playAgain[0], 0.5f);
    EXPECT_GT(playAgain[1], 0.6f) << "green play-again button";
    EXPECT_TRUE(Near(card.Mean(0.15f, 0.25f), 1.0f, 0.85f, 0.3f, 0.15f)) << "the interstitial card";
    EXPECT_TRUE(Orange(again.Mean(0.35f, 0.83f))) << "the start button is back after the card closed";

    const auto names = EventNames();
    const auto ended = std::find(names.begin(), names.end(), "game_ended");
    const auto impression = std::find(names.begin(), names.end(), "ad_impression");
    ASSERT_NE(impression, names.end()) << "the card was shown as an ad\n" << Output();
    EXPECT_LT(ended, impression);
    EXPECT_EQ(std::count(names.begin(), names.end(), "interstitial_skipped_ad_time"), 0);

    ASSERT_EQ(Run("second-start.script", "--width 540 --height 960", "second.txt"), 0) << Output("second.txt");
    const std::string second = Output("second.txt");
    EXPECT_NE(second.find("[GDPRUIManager] GDPR already accepted, skipping popup."), std::string::npos) << second;
    EXPECT_EQ(second.find("[AdConsentManager] Requesting consent"), std::string::npos) << "consent is settled";
    Picture secondStart;
    ASSERT_TRUE(secondStart.Load(dir / "second-start.png"));
    EXPECT_TRUE(Orange(secondStart.Mean(0.35f, 0.83f))) << "the menu at once, its start button undimmed";
    EXPECT_FALSE(Near(secondStart.Mean(0.15f, 0.37f), 1.0f, 0.97f, 0.88f, 0.06f)) << "no terms popup";
}

// Settings, reset data, RESET typed on the keyboard, Confirm: the next opening has a fresh save
// with the settings kept and no animal hatched.
TEST_F(ScriptedRunTest, ResetByTypingTheWord) {
    ReturningPlayer(true);
    ASSERT_EQ(Run("reset.script", "--width 540 --height 960"), 0) << Output();
    EXPECT_EQ(Output().find("gave up waiting"), std::string::npos) << Output();
    EXPECT_EQ(Output().find("no object named"), std::string::npos) << "every tap found its target\n" << Output();
    const nlohmann::json saved = Saved();
    EXPECT_EQ(saved["highestScoreEver"].get<double>(), 0.0) << "the save is fresh";
    EXPECT_EQ(saved["totalAnimalsHatched"].get<int>(), 0);
    for (const auto& animal : saved["animalData"]) EXPECT_FALSE(animal["hatched"].get<bool>()) << animal;
    EXPECT_TRUE(saved["settings"]["GDPRConsent"].get<bool>()) << "the settings are kept";
    EXPECT_NE(Output().find("[SaveManager]"), std::string::npos);

    Picture typed, after;
    ASSERT_TRUE(typed.Load(dir / "reset-typed.png"));
    ASSERT_TRUE(after.Load(dir / "reset-after.png"));
    EXPECT_TRUE(Near(typed.Mean(0.12f, 0.5f), 0.93f, 0.85f, 0.68f, 0.08f)) << "the reset dialog's card";
    EXPECT_TRUE(Orange(after.Mean(0.35f, 0.83f))) << "back on the menu after the reload";
}

// The story panel from the menu and the newspaper's fact panel: each opens and closes again.
TEST_F(ScriptedRunTest, StoryAndFactPanelsOpenAndClose) {
    ReturningPlayer(true);
    ASSERT_EQ(Run("story-and-fact.script", "--width 540 --height 960"), 0) << Output();
    EXPECT_EQ(Output().find("gave up waiting"), std::string::npos) << Output();
    EXPECT_EQ(Output().find("no object named"), std::string::npos) << "every tap found its target\n" << Output();
    const auto names = EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "newspaper_clicked"), 1) << Output();
    Picture storyOpen, storyClosed, factOpen, factClosed;
    ASSERT_TRUE(storyOpen.Load(dir / "story-open.png"));
    ASSERT_TRUE(storyClosed.Load(dir / "story-closed.png"));
    ASSERT_TRUE(factOpen.Load(dir / "fact-open.png"));
    ASSERT_TRUE(factClosed.Load(dir / "fact-closed.png"));
    const auto paper = [](const Picture& p) { return Near(p.Mean(0.12f, 0.45f), 1.0f, 0.97f, 0.9f, 0.08f); };
    EXPECT_TRUE(paper(storyOpen)) << "the story panel covers the menu";
    EXPECT_FALSE(paper(storyClosed)) << "and is gone after Close";
    EXPECT_TRUE(Orange(storyClosed.Mean(0.35f, 0.83f)));
    EXPECT_TRUE(paper(factOpen)) << "the fact panel";
    EXPECT_FALSE(paper(factClosed));
    EXPECT_TRUE(Orange(factClosed.Mean(0.35f, 0.83f)));
}

// Pause pressed while the tutorial's second hint grows, then a tap: the hint goes, the game stays
// paused behind the pause panel and the run's timer does not move until Resume.
TEST_F(ScriptedRunTest, PauseDuringTheSecondHintHoldsTheRun) {
    ReturningPlayer(false);
    ASSERT_EQ(Run("pause-tutorial.script", "--width 540 --height 960"), 0) << Output();
    const std::string out = Output();
    EXPECT_EQ(out.find("gave up waiting"), std::string::npos) << out;
    EXPECT_EQ(out.find("no object named"), std::string::npos) << "every tap found its target\n" << out;
    EXPECT_NE(out.find("[SwipeTutorialManager] The pause menu is open; the game stays paused."), std::string::npos) << out;
    const auto names = EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "game_started"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "game_ended"), 0);

    Picture tapped, later, resumed, resumedLater;
    ASSERT_TRUE(tapped.Load(dir / "pause-after-tap.png"));
    ASSERT_TRUE(later.Load(dir / "pause-later.png"));
    ASSERT_TRUE(resumed.Load(dir / "pause-resumed.png"));
    ASSERT_TRUE(resumedLater.Load(dir / "pause-resumed-later.png"));
    // The timer under the score in the top panel: the same pixels two seconds apart while
    // paused, other pixels a second apart after Resume.
    const auto timer = [](const Picture& p) { return p.Region(0.42f, 0.115f, 0.58f, 0.155f); };
    EXPECT_EQ(timer(tapped), timer(later)) << "the run's timer stood still while paused";
    EXPECT_NE(timer(resumed), timer(resumedLater)) << "and moves again after Resume";
}

}  // namespace

namespace {

// A first start whose run takes the first yolk of the field hatches the chick: the hatch panel
// shows, play-again returns to the menu with the chick in the save, and a second start of the
// program keeps it.
TEST_F(ScriptedRunTest, AHatchedAnimalOutlivesPlayAgainAndARestart) {
    ASSERT_EQ(Run("hatch.script", "--width 540 --height 960"), 0) << Output();
    EXPECT_EQ(Output().find("gave up waiting"), std::string::npos) << Output();
    EXPECT_EQ(Output().find("no object named"), std::string::npos) << "every tap found its target\n" << Output();
    const auto names = EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "hatch_chick"), 1) << Output();
    const auto hatched = [this] {
        std::vector<std::string> ids;
        const nlohmann::json saved = Saved();
        for (const auto& animal : saved["animalData"])
            if (animal["hatched"].get<bool>()) ids.push_back(animal["animalID"]);
        return ids;
    };
    EXPECT_EQ(hatched(), std::vector<std::string>{"chick"});
    Picture panel, menu;
    ASSERT_TRUE(panel.Load(dir / "hatch-panel.png"));
    ASSERT_TRUE(menu.Load(dir / "hatch-menu.png"));
    EXPECT_TRUE(Orange(panel.Mean(0.5f, 0.82f))) << "the hatch panel's NEXT button";
    EXPECT_TRUE(Near(panel.Mean(0.5f, 0.62f), 0.98f, 0.78f, 0.25f, 0.15f)) << "the chick's yellow disc";
    EXPECT_TRUE(Orange(menu.Mean(0.35f, 0.83f))) << "back on the menu after play-again";

    ASSERT_EQ(Run("second-start.script", "--width 540 --height 960", "second.txt"), 0) << Output("second.txt");
    EXPECT_EQ(Output("second.txt").find("kept aside"), std::string::npos) << Output("second.txt");
    EXPECT_EQ(hatched(), std::vector<std::string>{"chick"}) << "the restart keeps the chick";
    EXPECT_EQ(Saved()["totalAnimalsHatched"].get<int>(), 1);
}

}  // namespace
