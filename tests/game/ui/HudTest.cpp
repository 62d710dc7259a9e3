/*
 * Checks how the egg gauge follows the egg's scale: the slider value trails it with a lag, and the
 * icon grows from scale 1 to 1.2 and no further. Each test builds a Gauge, sets the egg's scale by
 * hand, lets the engine run and reads the slider and the icon.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/run/PlayerScaler.h"
#include "game/ui/EggSizeUI.h"

using namespace game;

namespace {

// A gauge over a bare egg scaler.
struct Gauge {
    // Growth is set to 0 so that the egg keeps the scale a test gives it. The step at the end lets
    // the gauge take its first values before they are read.
    explicit Gauge(float original, float max) {
        engine.LoadScene([&](engine::Scene& s) {
            engine::GameObject* egg = s.CreateGameObject("Egg");
            scaler = egg->AddComponent<PlayerScaler>();
            scaler->originalSize = original;
            scaler->maxSize = max;
            scaler->autoGrowthRate = 0.0f;
            engine::GameObject* canvas = s.CreateGameObject("Canvas");
            canvas->AddComponent<engine::RectTransform>();
            engine::RectTransform* bar = engine::RectTransform::Create(s, "Bar", canvas->transform());
            slider = bar->gameObject()->AddComponent<engine::Slider>();
            icon = engine::RectTransform::Create(s, "Icon", bar->transform());
            ui = bar->gameObject()->AddComponent<EggSizeUI>();
            ui->eggSizeSlider = slider;
            ui->eggIcon = icon;
            ui->playerScaler = scaler;
        });
        engine.Step(1.0 / 60);
    }
    float Icon() const { return icon->transform()->localScale().x; }
    engine::Engine engine;
    PlayerScaler* scaler = nullptr;
    engine::Slider* slider = nullptr;
    engine::RectTransform* icon = nullptr;
    EggSizeUI* ui = nullptr;
};

// The egg jumps from 1 to 2, so the slider value minus 1 is the share of the gap already closed.
// The expected figures fit an approach that closes 1/30 of the remaining gap per 1/60 s frame: 1 -
// (29/30)^15 is about 0.40 after 0.25 s, and 1 - (29/30)^21 about 0.51 after 0.35 s.
TEST(EggGaugeTest, FollowsTheEggWithAHalfSecondLag) {
    Gauge g(1.0f, 3.0f);
    EXPECT_FLOAT_EQ(g.slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(g.Icon(), 1.0f);
    g.scaler->transform()->SetLocalScale(engine::Vector3(2.0f));
    g.engine.RunSeconds(0.25);
    const float closed = g.slider->value() - 1.0f;
    EXPECT_NEAR(closed, 0.40f, 0.03f) << "about 40 % of the gap after a quarter second, not half";
    g.engine.RunSeconds(0.1);
    EXPECT_NEAR(g.slider->value() - 1.0f, 0.5f, 0.04f) << "half after about 0.35 s";
    // 5 lies well beyond the maximum of 3, and six seconds are long enough for the lag to fade
    // below the tolerance.
    g.scaler->transform()->SetLocalScale(engine::Vector3(5.0f));
    g.engine.RunSeconds(6.0);
    EXPECT_NEAR(g.Icon(), 1.2f, 1e-3f) << "the icon stops at its full scale beyond the maximum";
    const float icon = g.Icon();
    engine::Time::SetTimeScale(0.0f);
    // A gauge that ran on real time would shrink towards scale 1 during these frames.
    g.scaler->transform()->SetLocalScale(engine::Vector3(1.0f));
    g.engine.RunFrames(30);
    EXPECT_FLOAT_EQ(g.Icon(), icon) << "paused: the gauge stands";
    engine::Time::SetTimeScale(1.0f);
}

// A gauge whose range is empty (maximum equal to the original size) stays finite.
TEST(EggGaugeTest, EmptyRangeDoesNotDivideByZero) {
    Gauge g(2.0f, 2.0f);
    // With both sizes at 2, a plain share of the range would be 0 / 0 for an egg of size 2. The
    // expected results are the two ends instead: 1 below the maximum, 1.2 once it is reached.
    EXPECT_FLOAT_EQ(g.ui->IconScaleFor(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(g.ui->IconScaleFor(2.0f), 1.2f);
    g.engine.RunSeconds(1.0);
    EXPECT_TRUE(std::isfinite(g.Icon()));
    EXPECT_TRUE(std::isfinite(g.slider->value()));
}

}  // namespace
