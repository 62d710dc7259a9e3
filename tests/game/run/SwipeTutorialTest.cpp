#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/run/GameSessionManager.h"
#include "game/run/SwipeTutorialManager.h"
#include "game/run/TutorialObjectSelfDestruct.h"
#include "tests/game/run/RunTestScene.h"

using namespace game;

namespace {

bool SavedFlag(const RunTestScene& s) {
    std::ifstream in(s.dataDir + "/savedata.json");
    if (!in) return false;
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    return j.is_object() && j.value("settings", nlohmann::json::object()).value("hasSeenSwipeTutorial", false);
}

void Tap(RunTestScene& s, engine::Vector2 at = engine::Vector2(270, 480)) {
    engine::Input::TouchDown(at);
    s.Frame();
    engine::Input::TouchUp(at);
    s.Frame();
}

// Frames until cond holds, at most `limit` of them.
template <class Cond>
bool FramesUntil(RunTestScene& s, Cond cond, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
        if (cond()) return true;
        s.Frame();
    }
    return cond();
}

// The first run of an install, end to end on the game scene: the first hint freezes the game
// until a new touch and records the hints as seen; half a second later the object grows in
// front of the rig, the game freezes again under the second hint, the next touch ends the
// tutorial, and the object shrinks away about 3.3 s of real time later, paused or not.
TEST(SwipeTutorialTest, FirstRunShowsBothHintsAndRecordsThemAsSeen) {
    RunTestScene s(/*tutorialSeen=*/false);
    SwipeTutorialManager* tutorial = SwipeTutorialManager::Instance.get();
    ASSERT_NE(tutorial, nullptr);
    s.PressStart();
    const double t0 = s.Now();
    s.RunUntil(t0, 2.5);
    // A finger already down before the hint opens does not dismiss it.
    engine::Input::TouchDown(engine::Vector2(270, 480));
    s.RunUntil(t0, 2.7);
    ASSERT_EQ(engine::Time::timeScale(), 0.0f) << "the first hint froze the game";
    ASSERT_TRUE(tutorial->isTutorialActive);
    EXPECT_EQ(tutorial->tutorialPanel->alpha, 1.0f);
    EXPECT_TRUE(s.Shown("SwipeTutorialPanel"));

    // The finger wiggles on real time while the game stands still (a period is about 4.2 s).
    std::vector<float> xs;
    for (int i = 0; i < 260; ++i) {
        s.Frame();
        xs.push_back(tutorial->fingerTransform->anchoredPosition().x - tutorial->fingerStartPos.x);
    }
    const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
    EXPECT_LT(*lo, -10.0f);
    EXPECT_GT(*hi, 10.0f);
    EXPECT_GE(*lo, -50.01f);
    EXPECT_LE(*hi, 50.01f);
    EXPECT_EQ(tutorial->fingerTransform->anchoredPosition().y, tutorial->fingerStartPos.y);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the held finger did not count";
    EXPECT_FALSE(SavedFlag(s));

    engine::Input::TouchUp(engine::Vector2(270, 480));
    s.Frame();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "lifting is no tap";
    Tap(s);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(s.Shown("SwipeTutorialPanel"));
    EXPECT_EQ(tutorial->tutorialPanel->alpha, 0.0f);
    EXPECT_TRUE(SavedFlag(s)) << "the first tap stores the flag";

    // Half a second of scaled time later the object appears 10 units ahead of the rig.
    const double tap = s.Now();
    engine::Transform* rig = s.Find("PlayerRig")->transform();
    ASSERT_TRUE(FramesUntil(s, [&] { return tutorial->tutorialObj.get() != nullptr; }));
    EXPECT_NEAR(s.Now() - tap, 0.5, 0.05);
    engine::Ref<engine::GameObject> obj = tutorial->tutorialObj;
    const engine::Vector3 toObj = obj->transform()->position() - rig->position();
    EXPECT_NEAR(glm::length(engine::Vector3(toObj.x, 0, toObj.z)), 10.0f, 0.3f);
    EXPECT_LT(obj->transform()->localScale().x, 1.0f) << "it starts from nothing";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the game runs while it grows";

    // 0.4 s of real time later: full size, the game frozen again, the pointer over the object.
    ASSERT_TRUE(FramesUntil(s, [&] { return engine::Time::timeScale() == 0.0f; }, 40));
    EXPECT_FLOAT_EQ(obj->transform()->localScale().x, 21.0f);
    EXPECT_TRUE(tutorial->isSecondTutorial);
    EXPECT_TRUE(s.Shown("SecondTutorialPanel"));
    EXPECT_EQ(tutorial->secondTutorialPanel->alpha, 1.0f);
    s.Frame();
    const engine::Vector3 onScreen = engine::Camera::main()->WorldToScreenPoint(obj->transform()->position());
    const engine::Vector3 pointer = tutorial->secondTutorialPanel->transform()->position();
    EXPECT_NEAR(pointer.x, onScreen.x, 1.0f);
    EXPECT_NEAR(pointer.y, onScreen.y, 15.0f) << "the panel bobs at most 15 units about the object";

    Tap(s);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(s.Shown("SecondTutorialPanel"));
    EXPECT_FALSE(SwipeTutorialManager::Instance) << "the manager is gone for the rest of the process";
    ASSERT_TRUE(obj);
    EXPECT_NE(obj->GetComponent<TutorialObjectSelfDestruct>(), nullptr);

    // The shrink runs on real time: a pause does not hold it. The tap's frame is 1/60 s back.
    engine::Time::SetTimeScale(0.0f);
    s.Run(2.9);
    ASSERT_TRUE(obj);
    EXPECT_FLOAT_EQ(obj->transform()->localScale().x, 21.0f);
    s.Run(0.25);
    ASSERT_TRUE(obj);
    EXPECT_LT(obj->transform()->localScale().x, 21.0f);
    EXPECT_GT(obj->transform()->localScale().x, 0.0f);
    s.Run(0.2);
    EXPECT_FALSE(obj);
    engine::Time::SetTimeScale(1.0f);
}

// Pause pressed while the second hint grows, or the settings popup opened over the pause panel:
// the tap that ends the hint leaves the game paused behind them, the run's clock stands still,
// and only the pause panel's resume button lets it go on.
TEST(SwipeTutorialTest, TheHintsTapDoesNotResumeBehindThePauseMenu) {
    for (const bool overSettings : {false, true}) {
        SCOPED_TRACE(overSettings ? "settings popup over the pause panel" : "pause panel");
        RunTestScene s(/*tutorialSeen=*/false);
        SwipeTutorialManager* tutorial = SwipeTutorialManager::Instance.get();
        ASSERT_NE(tutorial, nullptr);
        s.PressStart();
        ASSERT_TRUE(FramesUntil(s, [&] { return tutorial->isTutorialActive; }));
        Tap(s);
        ASSERT_TRUE(FramesUntil(s, [&] { return tutorial->tutorialObj.get() != nullptr; }));
        ASSERT_EQ(engine::Time::timeScale(), 1.0f) << "the object grows with the game running";
        s.ButtonNamed("PauseButton")->onClick.Invoke();
        ASSERT_TRUE(FramesUntil(s, [&] { return tutorial->isSecondTutorial && s.Shown("PauseMenuPanel"); }, 60));
        if (overSettings) {
            s.ButtonNamed("SettingsButton_Gameplay")->onClick.Invoke();
            s.Run(0.3);
        }
        const float clock = s.session().timeSurvived;
        Tap(s, engine::Vector2(270, 40));  // below the panel, on none of its buttons
        EXPECT_FALSE(s.Shown("SecondTutorialPanel")) << "the hint is done";
        s.Run(1.0);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "still paused behind the menu";
        EXPECT_EQ(s.session().timeSurvived, clock) << "the run's clock does not move";
        if (overSettings) {
            s.ButtonNamed("SettingsCloseButton")->onClick.Invoke();
            s.Run(0.3);
            EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "back on the pause panel, still paused";
        }
        s.ButtonNamed("ResumeButton")->onClick.Invoke();
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        s.Run(0.5);
        EXPECT_GT(s.session().timeSurvived, clock);
    }
}

// With the flag saved, the tutorial manager removes itself when the run calls it: no freeze.
TEST(SwipeTutorialTest, SeenBeforeTheManagerRemovesItselfAtOnce) {
    RunTestScene s;
    ASSERT_TRUE(SwipeTutorialManager::Instance);
    s.PressStart();
    const double t0 = s.Now();
    s.RunUntil(t0, 3.0);
    EXPECT_NEAR(s.Now() - t0, 3.0, 0.05) << "never frozen";
    EXPECT_FALSE(SwipeTutorialManager::Instance);
    EXPECT_FALSE(s.Find("SwipeTutorialManager"));
    EXPECT_FALSE(s.Shown("SwipeTutorialPanel"));
}

// The object's place: 10 units from the rig within 10 degrees of its heading, unturned, at
// scale 0 before the grow starts; and the whole spread is used.
TEST(SwipeTutorialTest, ObjectPlacedAheadWithinTenDegreesOfTheHeading) {
    engine::Random::InitState(777);
    engine::Engine e;
    SwipeTutorialManager* tutorial = nullptr;
    engine::GameObject* rig = nullptr;
    e.LoadScene([&](engine::Scene& s) {
        rig = s.CreateGameObject("Rig");
        rig->transform()->SetPositionAndRotation(engine::Vector3(5, 0, -3), engine::Quat::Euler(0, 120, 0));
        tutorial = s.CreateGameObject("Tutorial")->AddComponent<SwipeTutorialManager>();
        tutorial->playerTransform = rig;
        tutorial->tutorialObjectPrefab = engine::Prefab("Marker", [](engine::Scene& sc, engine::Transform* parent) {
            return sc.CreateGameObject("Marker", parent);
        });
    });
    e.Step(1.0 / 60);
    float minAngle = 90.0f, maxAngle = -90.0f;
    for (int i = 0; i < 200; ++i) {
        tutorial->TriggerSecondTutorial();
        engine::GameObject* obj = tutorial->tutorialObj.get();
        ASSERT_NE(obj, nullptr);
        const engine::Vector3 d = obj->transform()->position() - rig->transform()->position();
        EXPECT_NEAR(glm::length(d), 10.0f, 1e-4f);
        EXPECT_NEAR(d.y, 0.0f, 1e-5f);
        const float angle = glm::degrees(std::atan2(d.x, d.z)) - 120.0f;
        EXPECT_LE(std::abs(angle), 10.0f + 1e-3f);
        minAngle = std::min(minAngle, angle);
        maxAngle = std::max(maxAngle, angle);
        EXPECT_EQ(obj->transform()->rotation(), engine::Quat::Identity());
        engine::Destroy(obj);
    }
    EXPECT_LT(minAngle, -8.0f);
    EXPECT_GT(maxAngle, 8.0f);
}

// The grow runs frame by frame on real time even at time scale 0, and its first step happens
// inside the call: the scale is 21 x elapsed / 0.4, clamped.
TEST(SwipeTutorialTest, ObjectGrowsOnRealTimeWhilePaused) {
    engine::Engine e;
    SwipeTutorialManager* tutorial = nullptr;
    e.LoadScene([&](engine::Scene& s) {
        engine::GameObject* rig = s.CreateGameObject("Rig");
        tutorial = s.CreateGameObject("Tutorial")->AddComponent<SwipeTutorialManager>();
        tutorial->playerTransform = rig;
        tutorial->tutorialObjectPrefab = engine::Prefab("Marker", [](engine::Scene& sc, engine::Transform* parent) {
            return sc.CreateGameObject("Marker", parent);
        });
    });
    e.Step(1.0 / 60);
    engine::Time::SetTimeScale(0.0f);
    tutorial->TriggerSecondTutorial();
    engine::GameObject* obj = tutorial->tutorialObj.get();
    ASSERT_NE(obj, nullptr);
    EXPECT_NEAR(obj->transform()->localScale().x, 21.0f * (1.0f / 60) / 0.4f, 1e-3f);
    e.Step(1.0 / 60);
    e.Step(1.0 / 60);
    EXPECT_NEAR(obj->transform()->localScale().y, 21.0f * (3.0f / 60) / 0.4f, 1e-3f);
    for (int i = 0; i < 30; ++i) e.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(obj->transform()->localScale().z, 21.0f);
    EXPECT_TRUE(tutorial->isTutorialActive);
    EXPECT_TRUE(tutorial->isSecondTutorial);
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace
