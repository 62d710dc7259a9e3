/*
 * Drives the rating prompt of the real run scene by pressing its buttons by name and stepping
 * frames, then checks what came out: analytics events, opened store pages, review requests and the
 * save file. One to four stars lead to a Continue button that just closes the popup; five lead to
 * a Submit button and then a store popup, whose button records the rating and starts the review
 * flow. The game's time scale is zero while a popup is open, so the animation checks count frames
 * of unscaled time. The fakes must exist before the scene, because its managers talk to them from
 * start-up. The final test reaches the prompt the long way, through a fetched threshold and a
 * finished run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/progression/SaveManager.h"
#include "game/ui/RatingUIManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/base/TimeManager.h"
#include "tests/game/run/RunTestScene.h"
#include "tests/game/services/ServiceFakes.h"

using namespace game;

namespace {

// The rating popup of the real scene, its store popup and the in-app review behind it.
class RatingPopupTest : public ::testing::Test {
protected:
    RatingUIManager& rating() { return *RatingUIManager::Instance; }
    bool Paused() const { return engine::Time::timeScale() == 0.0f; }
    // A failed ASSERT here leaves only this helper, and the calling test carries on, so a missing
    // button can cause later failures as well. The first failure names the button to look at.
    void Press(const std::string& name) {
        engine::Button* b = scene.ButtonNamed(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->gameObject()->activeInHierarchy()) << name << " is not shown";
        b->Press();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame();
    }
    // The "game_rating" values sent, in order.
    std::vector<std::int64_t> Ratings() const {
        // Takes the first parameter of each event and expects a 64-bit integer. std::get throws on
        // another type, so a changed parameter order or type ends the test with an exception.
        std::vector<std::int64_t> out;
        for (const auto& e : scene.analytics.events)
            if (e.name == "game_rating") out.push_back(std::get<std::int64_t>(e.parameters.at(0).value));
        return out;
    }
    // Reads the file itself, not the save data in memory, so it proves that a save took place. The
    // member is looked up under "settings" first and then at the top level; at() throws when it is
    // in neither.
    bool SavedOnDisk(const std::string& member) const {
        std::ifstream in(scene.dataDir + "/savedata.json");
        const auto j = nlohmann::json::parse(in);
        return j.at("settings").contains(member) ? j["settings"][member].get<bool>() : j.at(member).get<bool>();
    }

    // Members are built in this order and destroyed in reverse, so the fakes are in place before
    // the scene starts and outlive it. The false leaves analytics to the scene's own recorder,
    // which Ratings() reads.
    ServiceFakes fakes{"rating", false};
    RunTestScene scene;
    testsupport::LogCapture log;
};

TEST_F(RatingPopupTest, OpensPausedWithItsAnimationAndContinueReportsTheLastStar) {
    rating().CheckAndShowRatingPopup();
    EXPECT_TRUE(Paused());
    engine::GameObject* popup = scene.Find("RatingPopup");
    engine::CanvasGroup* bg = scene.Find("RatingBackground")->GetComponent<engine::CanvasGroup>();
    EXPECT_TRUE(popup->activeSelf());
    Frames(6);  // 0.1 s of unscaled time: half way, although the game stands still
    EXPECT_NEAR(popup->transform()->localScale().x, 0.5f, 0.1f);
    EXPECT_NEAR(bg->alpha, 0.5f, 0.1f);
    // Fourteen frames make about 0.23 s, past the 0.2 s that the half-way check implies, so the
    // end values can be compared exactly.
    Frames(8);
    EXPECT_EQ(popup->transform()->localScale(), engine::Vector3(1.0f));
    EXPECT_EQ(bg->alpha, 1.0f);
    EXPECT_TRUE(scene.Shown("RatingInfoText"));
    EXPECT_FALSE(scene.Shown("RatingContinueButton"));
    EXPECT_FALSE(scene.Shown("RatingSubmitButton"));

    Press("RatingStar4");
    // Going down from four stars to two must also empty stars 3 and 4. Only the 2 standing when
    // Continue is pressed is reported, not the 4 before it.
    Press("RatingStar2");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rating().stars[i]->sprite, i < 2 ? rating().filledStar : rating().emptyStar) << "star " << i + 1;
    EXPECT_FALSE(scene.Shown("RatingInfoText"));
    EXPECT_TRUE(scene.Shown("RatingThankYouText"));
    EXPECT_TRUE(scene.Shown("RatingContinueButton"));
    EXPECT_FALSE(scene.Shown("RatingSubmitButton"));
    Press("RatingContinueButton");
    EXPECT_EQ(Ratings(), std::vector<std::int64_t>{2});
    EXPECT_FALSE(Paused());
    // A rating below five is sent to analytics but does not count as rated, so the player can be
    // asked again.
    EXPECT_FALSE(SaveManager::Instance->HasUserRatedGame());
    Frames(30);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(bg->gameObject()->activeSelf()) << "the background fades out and hides";
}

TEST_F(RatingPopupTest, FiveStarsLeadToTheStoreWhoseButtonMarksTheRatingAndStartsTheReview) {
    SaveManager::Instance->currentSaveData.firstAnimalHatched = true;
    rating().CheckAndShowRatingPopup();
    Frames(15);
    Press("RatingStar5");
    EXPECT_TRUE(scene.Shown("RatingSubmitButton"));
    EXPECT_FALSE(scene.Shown("RatingContinueButton"));
    Press("RatingSubmitButton");
    EXPECT_EQ(Ratings(), std::vector<std::int64_t>{5});
    // A quarter of a second is enough for the star popup to shrink away and the store popup to
    // take its place. The background and the pause carry over from one to the other.
    Frames(15);
    EXPECT_FALSE(scene.Find("RatingPopup")->activeSelf());
    EXPECT_TRUE(scene.Shown("RatingStorePopup")) << "the store popup follows the star popup";
    EXPECT_TRUE(scene.Shown("RatingBackground"));
    EXPECT_TRUE(Paused()) << "still paused for the store popup";

    // The desktop-like review: it ends at once, so the store page opens instead.
    fakes.review.launchAnswer = sdk::ScriptedAnswer::Success(0.5);
    Frames(15);
    Press("RatingStoreButton");
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(SaveManager::Instance->currentSaveData.settings.hasGivenRating);
    EXPECT_TRUE(SaveManager::Instance->HasUserRatedGame());
    // Checked before any more frames run: both flags are on disk as soon as the button is pressed,
    // without waiting for the review's answer.
    EXPECT_TRUE(SavedOnDisk("hasGivenRating"));
    EXPECT_TRUE(SavedOnDisk("userRatedGame"));
    // One second covers the scripted 0.5 s answer. As 0.5 is under the 1.5 s limit, the flow falls
    // back to opening the store page.
    scene.Run(1.0);
    EXPECT_EQ(fakes.review.requests, 1);
    EXPECT_EQ(fakes.review.launches, 1);
    EXPECT_EQ(fakes.bridge.openedUrls, std::vector<std::string>{"https://store.example/details?id=com.example.test"});
    EXPECT_FALSE(scene.Shown("RatingStorePopup"));
    EXPECT_FALSE(scene.Shown("RatingBackground"));

    // Rated once: never asked again.
    log.lines.clear();
    rating().CheckAndShowRatingPopup();
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(log.Contains("[RatingUIManager] User has already rated. Skipping rating popup."));
    EXPECT_FALSE(scene.Shown("RatingPopup"));
}

TEST_F(RatingPopupTest, StoreCloseClearsTheFirstHatchAndDoesNotMarkTheRating) {
    SaveManager::Instance->currentSaveData.firstAnimalHatched = true;
    rating().CheckAndShowRatingPopup();
    Frames(15);
    Press("RatingStar5");
    Press("RatingSubmitButton");
    // Half a second covers both the star popup closing and the store popup opening, so the close
    // button is shown when it is pressed.
    Frames(30);
    Press("RatingCloseButton");
    EXPECT_EQ(Ratings(), std::vector<std::int64_t>{5});
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(SaveManager::Instance->currentSaveData.firstAnimalHatched);
    EXPECT_FALSE(SaveManager::Instance->currentSaveData.settings.hasGivenRating);
    EXPECT_FALSE(SaveManager::Instance->HasUserRatedGame());
    // Leaves time for a review request to turn up, so the zero below means that closing started
    // none.
    scene.Run(1.0);
    EXPECT_EQ(fakes.review.requests, 0);
    EXPECT_FALSE(scene.Shown("RatingBackground"));
}

// A star's rating and the stars it fills come from one index, even when the stars' order among
// their siblings differs from the popup's list (a layout that puts something before them).
TEST_F(RatingPopupTest, TheTappedStarFillsTheStarsUpToItselfWhateverTheSiblingOrder) {
    // Star 1 now comes after the others, which moves star 4 one sibling place forward. A rating
    // taken from the sibling order would be off, while the popup's list still gives 4.
    scene.Find("RatingStar1")->transform()->SetAsLastSibling();
    rating().CheckAndShowRatingPopup();
    Frames(15);
    Press("RatingStar4");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rating().stars[i]->sprite, i < 4 ? rating().filledStar : rating().emptyStar) << "star " << i + 1;
    Press("RatingContinueButton");
    EXPECT_EQ(Ratings(), std::vector<std::int64_t>{4});
}

// A second prompt in the same process: one press still runs its action once.
TEST_F(RatingPopupTest, SecondPromptDoesNotDoubleTheButtons) {
    for (int prompt = 0; prompt < 2; ++prompt) {
        rating().CheckAndShowRatingPopup();
        Frames(15);
        Press("RatingStar3");
        Press("RatingContinueButton");
        // Lets the first popup finish closing before the second prompt opens. If each opening
        // added its listeners again, the second round would send its 3 more than once.
        Frames(30);
    }
    EXPECT_EQ(Ratings(), (std::vector<std::int64_t>{3, 3}));
}

TEST_F(RatingPopupTest, ReviewOutcomes) {
    struct Case {
        const char* name;
        sdk::ScriptedAnswer request, launch;
        bool storePageOpened;
        const char* line;
    };
    const Case cases[] = {
        {"request fails", sdk::ScriptedAnswer::Failure("x"), sdk::ScriptedAnswer::Success(), false,
         "Review request failed: "},
        {"launch fails", sdk::ScriptedAnswer::Success(), sdk::ScriptedAnswer::Failure("x"), false,
         "Launching review failed: "},
        {"card shown for two seconds", sdk::ScriptedAnswer::Success(), sdk::ScriptedAnswer::Success(2.0), false,
         "Review flow completed in "},
        {"back within a second", sdk::ScriptedAnswer::Success(), sdk::ScriptedAnswer::Success(1.0), true,
         "Review flow completed in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.review.requestAnswer = c.request;
        fakes.review.launchAnswer = c.launch;
        fakes.bridge.openedUrls.clear();
        log.lines.clear();
        // Starts the review flow directly, without the popups. All cases share one scene, so the
        // recorded links and log lines are cleared before each.
        rating().OpenStore();
        // Longer than the slowest scripted answer of 2 s, so every case has ended by the checks.
        scene.Run(2.5);
        EXPECT_EQ(fakes.bridge.openedUrls.size(), c.storePageOpened ? 1u : 0u);
        EXPECT_TRUE(log.Contains(c.line));
    }
}

// A review flow that comes back in under 1.5 s cannot have shown its card: the store page opens
// instead. The answer arrives in one frame exactly `seconds` after the launch.
TEST_F(RatingPopupTest, ReviewBoundaryAtOneAndAHalfSeconds) {
    struct Case {
        double seconds;
        bool storePageOpened;
    };
    for (const Case& c : {Case{1.49, true}, Case{1.5, false}}) {
        SCOPED_TRACE(c.seconds);
        fakes.review.launchAnswer = sdk::ScriptedAnswer::Success(c.seconds);
        fakes.bridge.openedUrls.clear();
        log.lines.clear();
        // The fake's counter keeps growing over the cases, so the new launch is recognised against
        // its value from before.
        const int launches = fakes.review.launches;
        rating().OpenStore();
        for (int i = 0; i < 10 && fakes.review.launches == launches; ++i) scene.Frame();
        ASSERT_EQ(fakes.review.launches, launches + 1);
        // One single step makes the elapsed time exact. In frames of 1/60 s, 1.49 s would need 90
        // frames and arrive at 1.5 s, on the wrong side of the limit.
        scene.engine.Step(c.seconds);
        scene.Frame();
        EXPECT_TRUE(log.Contains("[ReviewManager] Review flow completed in " + std::string(c.storePageOpened ? "1.49" : "1.5") +
                                 " seconds."));
        EXPECT_EQ(fakes.bridge.openedUrls.size(), c.storePageOpened ? 1u : 0u);
    }
}

// Remote thresholds reach the run's rating decision: a prompt at the fetched count, once.
TEST(RatingThresholdTest, RemoteThresholdOffersThePopupAfterARunOncePerCount) {
    ServiceFakes fakes{"rating-threshold", false};
    // Set before the scene is built, because the fetch runs at start-up. The fraction is cut off,
    // so "3.7" gives a threshold of 3.
    fakes.remoteConfig.remoteValues = {{"rating_prompt_2", "3.7"}};
    RunTestScene scene;
    scene.Run(0.2);  // the start-up fetch has been applied
    ASSERT_EQ(RemoteConfigManager::Instance->ratingPrompt2, 3);
    SaveManager::Instance->currentSaveData.totalAnimalsHatched = 3;
    scene.PressStart();
    scene.RunUntil(scene.Now(), 2.65);
    ASSERT_TRUE(scene.EndRunOnObstacle());
    scene.Run(4.1);
    engine::Button* again = scene.ButtonNamed("GamePlayAgainButton");
    // Either of two buttons can be the one on show after a run, so the second is used when the
    // first is hidden.
    if (!again->gameObject()->activeInHierarchy()) again = scene.ButtonNamed("ButtonOnPlayAgainClicked");
    again->onClick.Invoke();
    const double p0 = scene.Now();
    scene.RunUntil(p0, 2.2);
    EXPECT_TRUE(scene.Shown("RatingPopup"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The key carries the count, 3, which is how a prompt is remembered per count.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("rating_prompt_seen_3", 0), 1);
    EXPECT_EQ(scene.EventCount("interstitial_skipped_rating"), 1);
}

}  // namespace
