#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ui/RatingUIManager.h"
#include "game/services/ReviewManager.h"
#include "tests/game/run/RunTestScene.h"
#include "tests/game/ui/UiTestScene.h"

using namespace game;
using engine::Color;

namespace {

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(const Color& c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
double Contrast(const Color& a, const Color& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
Color Over(const Color& top, const Color& bottom) {
    const float a = top.a;
    return Color(top.r * a + bottom.r * (1 - a), top.g * a + bottom.g * (1 - a), top.b * a + bottom.b * (1 - a), 1.0f);
}

// What an image paints at its centre: its colour times its sprite's middle pixel.
Color Face(const engine::Image& image) {
    Color c = image.color;
    if (image.sprite && image.sprite->texture()) {
        const engine::Rect& r = image.sprite->rect();
        const Color p = image.sprite->texture()->GetPixel(static_cast<int>(r.center().x), static_cast<int>(r.center().y));
        c = Color(c.r * p.r, c.g * p.g, c.b * p.b, c.a * p.a);
    }
    return c;
}

// The colour behind a text: the images of its ancestors, from the nearest opaque one down.
Color BehindText(const engine::GameObject& text, const Color& farBehind) {
    std::vector<Color> layers;
    for (engine::Transform* t = text.transform()->parent(); t; t = t->parent()) {
        const auto* image = t->gameObject()->GetComponent<engine::Image>();
        if (!image) continue;
        layers.push_back(Face(*image));
        if (layers.back().a >= 0.95f) break;
    }
    Color c = farBehind;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) c = Over(*it, c);
    return c;
}

struct ScreenRect {
    float xMin, yMin, xMax, yMax;
    bool Overlaps(const ScreenRect& o) const { return xMin < o.xMax && o.xMin < xMax && yMin < o.yMax && o.yMin < yMax; }
    bool Inside(const ScreenRect& o) const { return xMin >= o.xMin && xMax <= o.xMax && yMin >= o.yMin && yMax <= o.yMax; }
};
ScreenRect RectOf(const engine::GameObject& go) {
    engine::Vector3 c[4];
    go.GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

void OpenSettings(RunTestScene& s) {
    s.ButtonNamed("SettingsButton_MainMenu")->Press();
    for (int i = 0; i < 30; ++i) s.Frame();
    ASSERT_TRUE(s.Shown("SettingsPopup"));
}

// Every text of the settings popup, on every page and in the reset dialog, in both looks of the
// choice buttons, reads at 4.5:1 or more against what it is drawn on.
TEST(SettingsPageTest, EveryLabelReadsAtFourAndAHalfToOneOrMore) {
    RunTestScene s;
    uitest::RestartWithSettings(s);
    OpenSettings(s);
    auto checkAll = [&](const char* state) {
        int checked = 0;
        for (engine::Text* text : s.engine.scene().FindObjectsOfType<engine::Text>(true)) {
            bool inPopup = false;
            for (engine::Transform* t = text->transform(); t && !inPopup; t = t->parent())
                inPopup = t->gameObject()->name() == "SettingsPopup";
            if (!inPopup || text->text().empty()) continue;
            const Color back = BehindText(*text->gameObject(), Color(1, 1, 1, 1));
            EXPECT_GE(Contrast(Over(text->color, back), back), 4.5)
                << text->gameObject()->name() << " under " << text->transform()->parent()->gameObject()->name() << " ("
                << state << ")";
            ++checked;
        }
        EXPECT_GT(checked, 20);
    };
    checkAll("swipe and high chosen");
    s.ButtonNamed("TiltButton")->Press();
    s.ButtonNamed("QualityLowButton")->Press();
    s.Frame();
    checkAll("tilt and low chosen");
}

// The game page: the choices, the language caption and box and the switches stand apart; the
// globe sits inside the box, clear of its caption.
TEST(SettingsPageTest, GamePageControlsStandApart) {
    RunTestScene s;
    uitest::RestartWithSettings(s);
    OpenSettings(s);
    const char* names[] = {"ControlsLabel",    "SwipeButton",           "TiltButton",         "GraphicsLabel",
                           "QualityLowButton", "QualityHighButton",     "LanguageLabel",      "LanguageDropdown",
                           "VibrationToggleLabel", "VibrationToggle", "TermsAcceptedToggleLabel", "TermsAcceptedToggle"};
    std::vector<ScreenRect> rects;
    for (const char* name : names) {
        ASSERT_TRUE(s.Shown(name)) << name;
        rects.push_back(RectOf(*s.Find(name)));
    }
    const ScreenRect page = RectOf(*s.Find("SettingsPage_Game"));
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_TRUE(rects[i].Inside(page)) << names[i];
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].Overlaps(rects[j])) << names[i] << " and " << names[j];
    }
    engine::Transform* box = s.Find("LanguageDropdown")->transform();
    const ScreenRect globe = RectOf(*box->Find("Icon")->gameObject());
    EXPECT_TRUE(globe.Inside(rects[7]));
    EXPECT_FALSE(globe.Overlaps(RectOf(*box->Find("Label")->gameObject())));
    EXPECT_FALSE(RectOf(*box->Find("Arrow")->gameObject()).Overlaps(RectOf(*box->Find("Label")->gameObject())));
}

// The 27 languages are more than the screen holds: the open list stays on the screen and scrolls.
TEST(SettingsPageTest, OpenLanguageListStaysOnTheScreen) {
    RunTestScene s;
    uitest::RestartWithSettings(s);
    OpenSettings(s);
    auto* dropdown = s.Find("LanguageDropdown")->GetComponent<engine::Dropdown>();
    dropdown->Show();
    s.Frame();
    ASSERT_TRUE(dropdown->IsExpanded());
    const ScreenRect list = RectOf(*dropdown->listObject());
    const ScreenRect screen{0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    EXPECT_TRUE(list.Inside(screen));
    const ScreenRect content = RectOf(*dropdown->listObject()->transform()->Find("Viewport/Content")->gameObject());
    EXPECT_GT(content.yMax - content.yMin, list.yMax - list.yMin) << "the rest of the list scrolls";
}

// The rating popup and the review flow stay; the settings offer no "Rate us" button.
TEST(SettingsPageTest, NoRateUsButtonButTheRatingFlowStays) {
    RunTestScene s;
    EXPECT_EQ(s.Find("RateUsButton"), nullptr);
    EXPECT_TRUE(ReviewManager::Instance);
    EXPECT_TRUE(RatingUIManager::Instance);
    EXPECT_NE(s.Find("RatingPopup"), nullptr);
}

// The version line under the settings reads at 4.5:1 or more over anything the dimmer lets
// through, from black to white.
TEST(VersionTextTest, ReadableOverTheDimmer) {
    RunTestScene s;
    uitest::RestartWithSettings(s);
    OpenSettings(s);
    ASSERT_TRUE(s.Shown("VersionText"));
    engine::Text* text = s.Find("VersionText")->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->text().find("v1.0"), std::string::npos);
    for (const Color& scene : {Color(0, 0, 0, 1), Color(1, 1, 1, 1), Color(0.98f, 0.86f, 0.62f, 1)}) {
        const Color back = BehindText(*text->gameObject(), Over(Color(0.12f, 0.08f, 0.04f, 0.6f), scene));
        EXPECT_GE(Contrast(Over(text->color, back), back), 4.5);
    }
}

}  // namespace
