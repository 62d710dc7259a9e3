#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextProperties.h"
#include "engine/ui/Button.h"
#include "game/run/GameSessionManager.h"
#include "game/run/PlayerCollisionHandler.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraFollow.h"
#include "game/progression/AnimalManager.h"
#include "game/presentation/EggHatchingManager.h"
#include "game/progression/SaveManager.h"
#include "game/services/InterstitialAdManager.h"
#include "game/ui/RatingUIManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/ui/PauseMenuManager.h"
#include "game/ui/VibrationManager.h"
#include "sdk/common/ScopedService.h"
#include "sdk/mediation/FakeAdMediation.h"
#include "tests/game/run/RunTestScene.h"
#include "tests/support/LogCapture.h"

using namespace game;

namespace {

// Starts a run and lets it reach the score start.
void StartRun(RunTestScene& s) {
    s.PressStart();
    const double t0 = s.Now();
    s.RunUntil(t0, 2.65);
    ASSERT_TRUE(s.session().GetIsRunning());
}

void AddHatchableAnimal(float threshold) {
    AnimalData chick;
    chick.animalID = "Chick";
    chick.animalName = "Chick";
    chick.hatchThreshold = threshold;
    chick.animalPrefab = engine::Prefab("Chick", [](engine::Scene& sc, engine::Transform* parent) {
        engine::GameObject* go = sc.CreateGameObject("Chick", parent);
        sc.CreateGameObject("EndPoint", go->transform())->transform()->SetLocalPosition(engine::Vector3(0, 0.5f, 0));
        return go;
    });
    AnimalManager::Instance->animals.push_back(chick);
}

TEST(RunEndTest, TwoContactsInOneStepEndTheRunOnce) {
    RunTestScene s;
    StartRun(s);
    const int pulses = VibrationManager::Instance->pulseCount;
    // Two walls that the egg meets in the same physics step.
    s.PlaceObstacleAhead(2.0f, 3.0f)->transform()->Translate(engine::Vector3(-1.2f, 0, 0));
    s.PlaceObstacleAhead(2.0f, 3.0f)->transform()->Translate(engine::Vector3(1.2f, 0, 0));
    s.Run(1.0);
    EXPECT_FALSE(s.session().GetIsRunning());
    EXPECT_EQ(s.EventCount("game_ended"), 1);
    EXPECT_EQ(SaveManager::Instance->currentSaveData.highscores.size(), 1u) << "the score is stored once";
    EXPECT_EQ(VibrationManager::Instance->pulseCount, pulses + 1);
    EXPECT_EQ(VibrationManager::Instance->lastPulseMilliseconds, 300);
    const auto* ended = s.LastEvent("game_ended");
    ASSERT_NE(ended, nullptr);
    ASSERT_EQ(ended->parameters.size(), 2u);
    EXPECT_EQ(ended->parameters[0].name, "time_survived");
    EXPECT_EQ(ended->parameters[1].name, "score");
    EXPECT_TRUE(std::holds_alternative<double>(ended->parameters[0].value));
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(ended->parameters[1].value));
}

// A fault while storing the score or staging the crash must not leave the run going.
TEST(RunEndTest, AFailingSaveStillEndsTheRun) {
    RunTestScene s;
    StartRun(s);
    s.session().AddScore(5);  // below every animal of the collection
    // A folder where the save file should be: the next save cannot be written.
    const auto file = std::filesystem::path(s.dataDir) / "savedata.json";
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "blocked");
    testsupport::LogCapture log;
    ASSERT_TRUE(s.EndRunOnObstacle());
    EXPECT_TRUE(log.Contains("[SaveManager] Save failed: could not write "));
    EXPECT_EQ(s.EventCount("game_ended"), 1);
    EXPECT_FALSE(s.Find("EggBody")->GetComponent<engine::MeshCollider>()->enabled());
    s.Run(4.1);
    EXPECT_TRUE(s.Shown("GamePlayAgainButton") || s.Shown("ButtonOnPlayAgainClicked")) << "the end screen comes";
}

// The end screen at 4 s over {hatched, new best}.
TEST(RunEndTest, EndScreenTable) {
    struct Case {
        bool hatch, best;
        const char* button;
        bool scorePanel, hatchPanel, bestPanel;
    };
    const Case cases[] = {
        {false, false, "GamePlayAgainButton", true, false, false},
        {false, true, "ButtonOnPlayAgainClicked", false, false, true},
        {true, false, "ButtonOnPlayAgainClicked", true, true, false},
        {true, true, "ButtonOpenHighScorePanel", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hatch " << c.hatch << " best " << c.best);
        RunTestScene s;
        if (!c.best) SaveManager::Instance->currentSaveData.highestScoreEver = 1000.0f;
        if (c.hatch) AddHatchableAnimal(0.0f);
        StartRun(s);
        s.session().AddScore(5);  // below every animal of the collection
        ASSERT_TRUE(s.EndRunOnObstacle());
        const double d0 = s.Now();
        EXPECT_EQ(EggHatchingManager::Instance->GetEggHatched(), c.hatch);
        s.RunUntil(d0, 3.95);
        EXPECT_FALSE(s.Shown(c.button)) << "nothing before 4 s";
        EXPECT_FALSE(AudioManager::Instance->sfxPaused);
        s.RunUntil(d0, 4.05);
        EXPECT_TRUE(s.Shown(c.button));
        for (const char* other : {"GamePlayAgainButton", "ButtonOnPlayAgainClicked", "ButtonOpenHighScorePanel"})
            if (std::string(other) != c.button) {
                EXPECT_FALSE(s.Shown(other)) << other;
            }
        EXPECT_EQ(s.Shown("ScorePanel"), c.scorePanel);
        EXPECT_EQ(s.Shown("GameEndContinueSectionNewHatch"), c.hatchPanel);
        EXPECT_EQ(s.Shown("GameEndContinueSectionNewHighScore"), c.bestPanel);
        EXPECT_EQ(s.Shown("GameEndContinueSectionNewHighScore_Model"), c.bestPanel);
        EXPECT_TRUE(AudioManager::Instance->sfxPaused) << "effects muted from the end screen";
        EXPECT_FALSE(EggHatchingManager::Instance->GetEggHatched()) << "cleared by the end screen";
        EXPECT_FALSE(s.session().isHighScore);
        if (c.best) {
            EXPECT_EQ(s.Find("HighscoreText")->GetComponent<engine::TextProperties>()->text(), "5");
        }

        if (c.hatch && c.best) {
            ASSERT_NE(EggHatchingManager::Instance->hatchedAnimalObject(), nullptr);
            s.ButtonNamed("ButtonOpenHighScorePanel")->onClick.Invoke();
            s.Frame();
            EXPECT_TRUE(s.Shown("GameEndContinueSectionNewHighScore"));
            EXPECT_FALSE(s.Shown("GameEndContinueSectionNewHatch"));
            EXPECT_FALSE(s.Shown("ScorePanel"));
            EXPECT_TRUE(s.Shown("ButtonOnPlayAgainClicked"));
            EXPECT_EQ(EggHatchingManager::Instance->hatchedAnimalObject(), nullptr) << "the animal is removed";
        }
    }
}

// The ad network for the run's tests: the sdk's fake mediation, in place while it lives.
struct FakeAds {
    sdk::FakeAdMediation mediation;
    sdk::ScopedService<sdk::AdMediation> slot{mediation};
    // The unit the scene's manager asks for.
    static const std::string& Unit() { return InterstitialAdManager::Instance->interstitialAdUnitId; }
    std::size_t shows() const { return mediation.showRequests.size(); }
    std::size_t loads() const { return mediation.loadRequests.size(); }
};

// Runs to the end screen and clicks play-again; returns the scaled time of the click.
double EndAndPlayAgain(RunTestScene& s) {
    StartRun(s);
    EXPECT_TRUE(s.EndRunOnObstacle());
    s.Run(4.1);
    engine::Button* again = s.ButtonNamed("GamePlayAgainButton");
    if (!again->gameObject()->activeInHierarchy()) again = s.ButtonNamed("ButtonOnPlayAgainClicked");
    again->onClick.Invoke();
    return s.Now();
}

TEST(PlayAgainTest, WorldIsResetAndTheFollowCameraStartsFromItsCreationPose) {
    RunTestScene s;
    CameraFollow& follow = *CameraFollow::Instance;
    const engine::Vector3 creation = follow.initialPosition;
    StartRun(s);
    ASSERT_TRUE(s.EndRunOnObstacle());
    s.Run(3.0);
    const engine::Vector3 e = follow.transform()->eulerAngles();
    EXPECT_NEAR(e.x, 90.0f, 0.5f) << "the death view looks straight down on the splat";
    ASSERT_NE(EggHatchingManager::Instance->eggSplatObject(), nullptr);
    const engine::Vector3 splat = EggHatchingManager::Instance->eggSplatObject()->transform()->position();
    EXPECT_NEAR(follow.transform()->position().x, splat.x, 0.3f);
    EXPECT_NEAR(follow.transform()->position().z, splat.z, 0.3f);
    EXPECT_NEAR(follow.transform()->position().y, 11.5f, 0.3f);
    s.Run(1.2);
    s.ButtonNamed("GamePlayAgainButton")->onClick.Invoke();
    const double p0 = s.Now();
    EXPECT_TRUE(s.Shown("AllMenuObjects"));
    s.RunUntil(p0, 1.05);
    EXPECT_LT(glm::length(follow.transform()->position() - creation), 1e-4f) << "back at the creation pose";
    EXPECT_LT(glm::length(s.Find("PlayerRig")->transform()->position()), 1e-4f) << "rig at its start";
    EXPECT_FALSE(s.Find("EggBody")->GetComponent<PlayerCollisionHandler>()->hasCollided);
    EXPECT_TRUE(s.Find("EggBody")->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_NEAR(s.Find("EggBody")->transform()->localScale().y, 1.0f, 1e-3f) << "the egg stands up again after its squash";
    EXPECT_EQ(EggHatchingManager::Instance->eggSplatObject(), nullptr);
    EXPECT_FALSE(AudioManager::Instance->sfxPaused);
    s.RunUntil(p0, 2.2);
    ASSERT_TRUE(s.Shown("StartButton")) << "no ad manager ready: the start button returns";
    EXPECT_EQ(PauseMenuManager::Instance->currentState, PauseMenuManager::PauseMenuState::MainMenu);

    // The next run's glide starts where the camera was created, not at the death view.
    s.PressStart();
    const double t0 = s.Now();
    s.RunUntil(t0, 0.62);
    EXPECT_LT(glm::length(follow.transform()->position() - creation), 0.6f);
}

// After play-again: the rating prompt or the interstitial, and the start button on every path.
TEST(PlayAgainTest, RatingOrAdTable) {
    enum class Ad { None, ShownThenClosed, NotReady, ShowFails, NoManager };
    struct Case {
        const char* name;
        bool rated;
        int hatches;       // total hatches when the run ends
        int prompts[3];    // rating thresholds
        bool seenBefore;   // the prompt for this count was shown already
        bool expectRating;
        Ad ad;
    };
    const Case cases[] = {
        {"first threshold reached", false, 3, {3, 5, 10}, false, true, Ad::None},
        {"prompt already shown for this count", false, 3, {3, 5, 10}, true, false, Ad::NotReady},
        {"player has rated", true, 3, {3, 5, 10}, false, false, Ad::NotReady},
        {"no threshold matches", false, 4, {3, 5, 10}, false, false, Ad::ShownThenClosed},
        {"display fails", false, 0, {3, 5, 10}, false, false, Ad::ShowFails},
        {"no ad manager", false, 0, {3, 5, 10}, false, false, Ad::NoManager},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAds ads;
        RunTestScene s;
        SaveManager& save = *SaveManager::Instance;
        save.currentSaveData.userRatedGame = c.rated;
        save.currentSaveData.totalAnimalsHatched = c.hatches;
        if (c.seenBefore) save.MarkRatingPromptAsSeen(c.hatches);
        RemoteConfigManager::Instance->ratingPrompt1 = c.prompts[0];
        RemoteConfigManager::Instance->ratingPrompt2 = c.prompts[1];
        RemoteConfigManager::Instance->ratingPrompt3 = c.prompts[2];
        InterstitialAdManager& manager = *InterstitialAdManager::Instance;
        manager.minNoAdTime = 0.0f;
        if (c.ad == Ad::ShownThenClosed || c.ad == Ad::ShowFails) ads.mediation.readyUnits.insert(FakeAds::Unit());
        if (c.ad == Ad::ShowFails) ads.mediation.showAnswer = sdk::ScriptedAnswer::Failure("no fill");
        if (c.ad == Ad::NotReady) {
            // No fill in time: the ad the start loaded is gone and no new one comes.
            ads.mediation.readyUnits.clear();
            ads.mediation.loadAnswer = sdk::ScriptedAnswer::Never();
        }
        const std::string unit = FakeAds::Unit();
        if (c.ad == Ad::NoManager) engine::Destroy(manager.gameObject());

        const std::size_t loadsAtStart = ads.loads();  // the first load when the ad service came up
        const double p0 = EndAndPlayAgain(s);
        s.RunUntil(p0, 1.1);
        EXPECT_EQ(s.Shown("RatingPopup"), c.expectRating);
        EXPECT_EQ(s.EventCount("interstitial_skipped_rating"), c.expectRating ? 1 : 0);
        if (c.expectRating) {
            EXPECT_TRUE(s.Shown("StartButton")) << "the rating branch brings the start button back at once";
            EXPECT_TRUE(save.HasSeenRatingPrompt(c.hatches));
            s.RunUntil(p0, 2.5);
            EXPECT_EQ(ads.shows(), 0u);
            EXPECT_EQ(ads.loads(), loadsAtStart) << "no interstitial is loaded";
            continue;
        }
        EXPECT_FALSE(s.Shown("StartButton")) << "the ad step comes first";
        s.RunUntil(p0, 2.1);
        switch (c.ad) {
            case Ad::ShownThenClosed:
                EXPECT_EQ(ads.shows(), 1u);
                s.Run(0.5);
                EXPECT_TRUE(ads.mediation.IsShowing(unit));
                EXPECT_FALSE(s.Shown("StartButton")) << "waits for the ad to close";
                ads.mediation.CloseInterstitial(unit);
                break;
            case Ad::ShowFails:
                EXPECT_EQ(ads.shows(), 1u);
                break;
            default:
                EXPECT_EQ(ads.shows(), 0u);
                break;
        }
        s.Frame();
        s.Frame();
        EXPECT_TRUE(s.Shown("StartButton"));
        EXPECT_EQ(PauseMenuManager::Instance->currentState, PauseMenuManager::PauseMenuState::MainMenu);
        if (c.ad != Ad::NoManager) {
            EXPECT_EQ(manager.OnAdClosed.Count(), 0u) << "the handler removed itself";
            manager.OnAdClosed.Raise();  // a stray close later changes nothing
        }
    }
}

// Asking is consuming: a second run at the same hatch count takes the ad path; two equal
// thresholds give one prompt.
TEST(PlayAgainTest, RatingPromptOncePerCount) {
    RunTestScene s;
    SaveManager& save = *SaveManager::Instance;
    save.currentSaveData.totalAnimalsHatched = 5;
    RemoteConfigManager::Instance->ratingPrompt1 = 5;
    RemoteConfigManager::Instance->ratingPrompt2 = 5;
    double p0 = EndAndPlayAgain(s);
    s.RunUntil(p0, 2.2);
    ASSERT_TRUE(s.Shown("RatingPopup"));
    // The popup pauses the game until the player answers it.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    s.Run(0.3);
    s.ButtonNamed("RatingStar4")->Press();
    engine::Button* cont = s.ButtonNamed("RatingContinueButton");
    ASSERT_NE(cont, nullptr);
    cont->Press();
    s.Run(0.5);
    EXPECT_FALSE(s.Shown("RatingPopup"));
    p0 = EndAndPlayAgain(s);
    s.RunUntil(p0, 2.2);
    EXPECT_FALSE(s.Shown("RatingPopup")) << "asked once for this count";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(s.Shown("StartButton"));
    EXPECT_EQ(s.EventCount("game_started"), 2);
    EXPECT_EQ(s.EventCount("game_ended"), 2);
}

}  // namespace
