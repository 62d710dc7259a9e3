/*
 * Plays the run scene through RunTestScene and checks what the player sees and touches: score and
 * timer texts, the egg-size gauge, the egg's growth and the pick-ups. The HUD tests press start
 * and let time pass until the run is on. The egg tests mostly set the scale themselves and hand a
 * collider straight to OnTriggerEnter, so the result does not depend on steering the rig into
 * anything.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextProperties.h"
#include "game/run/GameSessionManager.h"
#include "game/run/PlayerScaler.h"
#include "game/run/TriggerScaler.h"
#include "game/run/TriggerScore.h"
#include "game/presentation/PlayerYolkParticleSystemManager.h"
#include "game/scene/RunScene.h"
#include "tests/game/run/RunTestScene.h"

using namespace game;

namespace {

// Needs an object of that name in the scene with a TextProperties on it.
std::string TextOf(RunTestScene& s, const char* name) {
    return s.Find(name)->GetComponent<engine::TextProperties>()->text();
}

TEST(HudTest, ScoreTextsPopsAndTimer) {
    RunTestScene s;
    s.PressStart();
    s.RunUntil(s.Now(), 2.65);
    ASSERT_TRUE(s.Shown("ScoreText"));
    engine::Transform* pop = s.Find("ScoreText")->transform();
    const engine::Vector3 original = pop->localScale();
    for (int i = 0; i < 3; ++i) {
        s.session().AddScore(10);
        // Checked before any frame runs, so the score call itself must put the scale back.
        // Otherwise quick scores, here 0.1 s apart, would each grow from an already enlarged text.
        EXPECT_FLOAT_EQ(pop->localScale().x, original.x) << "each pop starts from the original scale";
        s.engine.RunSeconds(0.1);
        EXPECT_GT(pop->localScale().x, original.x * 1.05f) << "and grows";
    }
    EXPECT_EQ(TextOf(s, "ScoreText"), "30");
    EXPECT_EQ(TextOf(s, "ScoreTextNewHighScore"), "30");
    // Together with the 0.1 s in the loop, this is half a second after the last score.
    s.engine.RunSeconds(0.4);
    EXPECT_FLOAT_EQ(pop->localScale().x, original.x) << "back after the pop";

    s.session().SetIsRunning(false);  // hold the clock where it is set
    s.session().timeSurvived = 75.456f;
    s.Frame();
    EXPECT_EQ(TextOf(s, "TimerText"), "75.46") << "seconds with two decimals, not minutes";
}

// The egg-size gauge belongs to the run: hidden on the menu, also after a run left the egg at its
// full size; shown while running, following the egg.
TEST(HudTest, EggGaugeShowsOnlyInARun) {
    RunTestScene s;
    EXPECT_FALSE(s.Shown("EggSizeGauge")) << "not on the menu";
    s.PressStart();
    s.RunUntil(s.Now(), 2.65);
    ASSERT_TRUE(s.session().GetIsRunning());
    EXPECT_TRUE(s.Shown("EggSizeGauge"));
    s.Run(1.0);
    const auto* slider = s.Find("EggSizeGauge")->GetComponent<engine::Slider>();
    const float egg = s.Find("Egg")->GetComponent<PlayerScaler>()->CurrentSize();
    EXPECT_NEAR(slider->value(), egg, 0.3f) << "it follows the egg";
    ASSERT_TRUE(s.EndRunOnObstacle());
    s.Run(4.5);
    // Either button may be the one on show. Visibility is asked anew for each, so one that the
    // first press has hidden is not pressed as well.
    for (const char* again : {"GamePlayAgainButton", "ButtonOnPlayAgainClicked"})
        if (s.Shown(again)) s.ButtonNamed(again)->onClick.Invoke();
    s.Run(3.0);
    ASSERT_TRUE(s.Shown("StartButton"));
    EXPECT_FALSE(s.Shown("EggSizeGauge")) << "back on the menu";
}

TEST(EggTest, GrowsToItsMaximumInTwentySecondsAndKeepsItsSize) {
    RunTestScene s;
    PlayerScaler& egg = *s.Find("Egg")->GetComponent<PlayerScaler>();
    // The expected sizes fit steady growth of 0.1 a second from 1: size 2 after ten seconds and
    // the maximum of 3 after twenty.
    s.RunUntil(0.0, 10.0);  // ten seconds after the scene started
    EXPECT_NEAR(egg.CurrentSize(), 2.0f, 0.03f);
    engine::Time::SetTimeScale(0.0f);
    // A second of growth would add about 0.1, well outside the tolerance of 0.03.
    s.engine.RunFrames(60);
    EXPECT_NEAR(egg.CurrentSize(), 2.0f, 0.03f) << "no growth while paused";
    engine::Time::SetTimeScale(1.0f);
    // One second more than the egg needs, so the exact 3.0 also shows that growth stops at the
    // maximum.
    s.Run(11.0);
    EXPECT_FLOAT_EQ(egg.CurrentSize(), 3.0f);
}

// Grow and shrink zones: clamped to the egg's range, and a second zone restarts the step from
// where the scale stands.
TEST(EggTest, GrowAndShrinkSteps) {
    RunTestScene s;
    PlayerScaler& egg = *s.Find("Egg")->GetComponent<PlayerScaler>();
    // Without this, the egg's own growth would add to each step and blur the sizes expected below.
    egg.autoGrowthRate = 0.0f;
    auto zone = [&](bool grow, float amount) {
        engine::GameObject* go = s.engine.scene().CreateGameObject("Zone");
        auto* t = go->AddComponent<TriggerScaler>();
        t->increaseSize = grow;
        t->scaleAmount = amount;
        return go;
    };
    struct Case {
        float from;
        bool grow;
        float to;
    };
    // 2.8 + 0.5 would be 3.3 and is held at 3.0; 1.2 - 0.5 would be 0.7 and is held at 1.0; 1.5 +
    // 0.5 reaches 2.0 without a clamp.
    for (const Case c : {Case{2.8f, true, 3.0f}, Case{1.2f, false, 1.0f}, Case{1.5f, true, 2.0f}}) {
        egg.transform()->SetLocalScale(engine::Vector3(c.from));
        engine::GameObject* z = zone(c.grow, 0.5f);
        z->GetComponent<TriggerScaler>()->OnTriggerEnter(*s.Find("EggBody")->GetComponent<engine::Collider>());
        EXPECT_FALSE(z->activeSelf()) << "a zone acts once";
        s.Run(1.05);
        EXPECT_NEAR(egg.CurrentSize(), c.to, 1e-4f) << c.from;
    }
    egg.transform()->SetLocalScale(engine::Vector3(1.0f));
    egg.IncreaseScale(1.0f);
    s.Run(0.5);
    const float mid = egg.CurrentSize();
    egg.IncreaseScale(0.5f);
    s.Frame();
    EXPECT_NEAR(egg.CurrentSize(), mid, 0.05f) << "the new step starts where the scale stood";
    s.Run(1.1);
    // Measured from mid, not from the first step's target of 2.0: the unfinished rest of that step
    // is dropped, so the egg does not end at 2.5.
    EXPECT_NEAR(egg.CurrentSize(), mid + 0.5f, 0.02f);
}

// A pick-up counts only for a collider tagged "Player" on one of its layers.
TEST(EggTest, PickupRules) {
    RunTestScene s;
    engine::GameObject* pickup = s.engine.scene().CreateGameObject("Pickup");
    RunScene::AddTriggerScore(*pickup);
    TriggerScore& score = *pickup->GetComponent<TriggerScore>();
    engine::GameObject* other = s.engine.scene().CreateGameObject("Other");
    auto* otherCollider = other->AddComponent<engine::SphereCollider>();

    // Each of the two rejected touches meets just one condition, so a rule that accepted either
    // the tag or the layer alone would fail here.
    other->SetLayer(RunScene::kPlayerLayer);  // right layer, no tag
    score.OnTriggerEnter(*otherCollider);
    other->SetTag("Player");
    other->SetLayer(0);  // tag, wrong layer
    score.OnTriggerEnter(*otherCollider);
    EXPECT_TRUE(pickup->activeSelf());
    EXPECT_EQ(s.session().GetCurrentScore(), 0);

    score.OnTriggerEnter(*s.Find("EggBody")->GetComponent<engine::Collider>());
    EXPECT_FALSE(pickup->activeSelf());
    EXPECT_EQ(s.session().GetCurrentScore(), 10);
    // Exactly one burst, which also shows that the two rejected touches played none.
    EXPECT_EQ(PlayerYolkParticleSystemManager::Instance->playCount, 1);
}

}  // namespace
