// The interface of the real scene laid out on the four common phone and tablet shapes, at the
// moments a player meets: menu, run at 3 s and 30 s, hatch end screen, settings pages, collection
// list and close-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/run/GameSessionManager.h"
#include "game/progression/AnimalManager.h"
#include "tests/game/run/RunTestScene.h"

namespace {

struct Shape {
    int w, h;
};
constexpr Shape kShapes[] = {{540, 960}, {1080, 1920}, {1080, 2400}, {768, 1024}};

struct Box {
    float x0, y0, x1, y1;  // screen pixels, y up
};

Box ScreenBox(const engine::RectTransform& rt) {
    engine::Vector3 c[4];
    rt.GetWorldCorners(c);
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

std::string Path(engine::GameObject* go) {
    std::string p = go->name();
    for (engine::Transform* t = go->transform()->parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
    return p;
}

// Drawn, visible and on a screen-space canvas.
bool Seen(const engine::Graphic& g) {
    if (!g.enabled() || !g.gameObject()->activeInHierarchy()) return false;
    const engine::Canvas* canvas = g.canvas();
    if (!canvas || !canvas->rootCanvas() || canvas->rootCanvas()->renderMode != engine::Canvas::RenderMode::ScreenSpaceOverlay)
        return false;
    float alpha = g.color.a * g.tint.a * g.alphaMultiplier;
    for (const engine::Transform* t = g.transform(); t; t = t->parent())
        if (const auto* group = t->gameObject()->GetComponent<engine::CanvasGroup>()) alpha *= group->alpha;
    return alpha > 0.02f;
}

bool IsAncestor(const engine::Transform* a, const engine::Transform* b) {
    for (const engine::Transform* t = b->parent(); t; t = t->parent())
        if (t == a) return true;
    return false;
}

struct Element {
    const engine::Graphic* graphic;
    Box box;
};

// What must hold at one moment: every element and its text on screen, texts inside their boxes,
// and no two elements overlapping unless one holds the other or one is a backdrop over the whole
// screen (the menu picture, a dimmer). Layers drawn on purpose skip the overlap check.
void ExpectCleanLayout(RunTestScene& s, const std::string& moment, bool checkOverlaps = true,
                       const std::string& within = "") {
    const float W = static_cast<float>(engine::Screen::width()), H = static_cast<float>(engine::Screen::height());
    const std::string where = moment + " at " + std::to_string(engine::Screen::width()) + "x" + std::to_string(engine::Screen::height());
    std::vector<Element> seen;
    for (engine::Graphic* g : s.engine.scene().FindObjectsOfType<engine::Graphic>(false)) {
        if (!Seen(*g) || !g->rectTransform()) continue;
        // The testing builds' frame-time readout and crash button are no part of a player's screen.
        const std::string path = Path(g->gameObject());
        if (path.rfind("FPSCounter", 0) == 0 || path.find("TestingOnly") != std::string::npos) continue;
        // A popup lies over the menu on purpose: only what it holds is laid out against itself.
        if (!within.empty() && path.find(within) == std::string::npos) continue;
        const Box b = ScreenBox(*g->rectTransform());
        const bool backdrop = b.x0 <= 1 && b.y0 <= 1 && b.x1 >= W - 1 && b.y1 >= H - 1;
        if (auto* text = dynamic_cast<engine::Text*>(g); text && !text->text().empty()) {
            text->ForceMeshUpdate();
            const engine::Rect r = g->rectTransform()->rect();
            const glm::vec2 lo = text->BoundsMin(), hi = text->BoundsMax();
            const float slack = 0.06f * text->fontSize();  // glyph side bearings
            EXPECT_TRUE(lo.x >= r.x - slack && hi.x <= r.x + r.width + slack && lo.y >= r.y - slack &&
                        hi.y <= r.y + r.height + slack)
                << where << ": the text \"" << text->text() << "\" runs out of its box " << Path(g->gameObject());
        }
        EXPECT_TRUE(b.x0 >= -1 && b.y0 >= -1 && b.x1 <= W + 1 && b.y1 <= H + 1) << where << ": off screen " << Path(g->gameObject());
        if (!backdrop) seen.push_back({g, b});
    }
    if (!checkOverlaps) return;
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            const auto* a = seen[i].graphic->transform();
            const auto* b = seen[j].graphic->transform();
            if (IsAncestor(a, b) || IsAncestor(b, a)) continue;
            const Box& p = seen[i].box;
            const Box& q = seen[j].box;
            const float ox = std::min(p.x1, q.x1) - std::max(p.x0, q.x0);
            const float oy = std::min(p.y1, q.y1) - std::max(p.y0, q.y0);
            EXPECT_FALSE(ox > 2.0f && oy > 2.0f) << where << ": " << Path(a->gameObject()) << " overlaps " << Path(b->gameObject());
        }
}

// The title stands over the menu's sky: wholly on screen, and above the horizon of the menu
// camera's picture (the point far ahead on the ground).
void ExpectTitleOverTheSky(RunTestScene& s) {
    engine::GameObject* title = s.Find("Title");
    ASSERT_TRUE(title && title->activeInHierarchy());
    const Box b = ScreenBox(*title->GetComponent<engine::RectTransform>());
    const float H = static_cast<float>(engine::Screen::height());
    EXPECT_GE(b.y0, 0.0f);
    EXPECT_LE(b.y1, H);
    const engine::Camera* menu = s.Find("MenuCamera")->GetComponent<engine::Camera>();
    engine::Vector3 ahead = menu->transform()->forward();
    ahead.y = 0.0f;
    const engine::Vector3 far = menu->transform()->position() + glm::normalize(ahead) * 800.0f;
    const float horizon = menu->WorldToViewportPoint(engine::Vector3(far.x, 0.0f, far.z)).y * H;
    // The glyphs fill the middle of the box; its lower quarter may reach the horizon's haze.
    EXPECT_GT(b.y0 + (b.y1 - b.y0) * 0.25f, horizon) << "the title stands in the field at " << engine::Screen::width() << "x"
                                                     << engine::Screen::height();
}

TEST(ScreenShapesTest, MenuRunAndHatchHoldOnEveryShape) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(testing::Message() << shape.w << "x" << shape.h);
        RunTestScene s(true, RunTestStart::Returning, shape.w, shape.h);
        s.Run(3.0);
        ExpectTitleOverTheSky(s);
        ExpectCleanLayout(s, "menu");

        s.PressStart();
        const double t0 = s.Now();
        s.RunUntil(t0, 4.6);  // three seconds into the run
        ASSERT_TRUE(s.session().GetIsRunning());
        ExpectCleanLayout(s, "run at 3 s");
        // Thirty seconds in, at a good player's speed: the egg is kept from the field for the
        // while, so that the run gets there whatever the field holds.
        auto* collider = s.Find("EggBody")->GetComponent<engine::MeshCollider>();
        collider->SetEnabled(false);
        s.RunUntil(t0, 31.6);
        ASSERT_TRUE(s.session().GetIsRunning());
        ExpectCleanLayout(s, "run at 30 s");
        collider->SetEnabled(true);

        s.session().AddScore(10);  // enough for the first animal
        ASSERT_TRUE(s.EndRunOnObstacle());
        const double d0 = s.Now();
        s.RunUntil(d0, 4.2);
        ASSERT_TRUE(s.Shown("GameEndContinueSectionNewHatch"));
        ExpectCleanLayout(s, "hatch end screen");
        // The card stays clear of the animal's circle and the yolk amount under it.
        const engine::Camera* cam = engine::Camera::main();
        engine::GameObject* yolk = s.Find("text_yolkValue");
        ASSERT_TRUE(cam && yolk && yolk->activeInHierarchy());
        engine::Vector3 c[4];
        yolk->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        const Box card = ScreenBox(*s.Find("GameEndContinueSectionNewHatch")->GetComponent<engine::RectTransform>());
        EXPECT_LT(card.y1, cam->WorldToScreenPoint(c[0]).y) << "under the circle, not over the animal";
    }
}

TEST(ScreenShapesTest, SettingsPagesHoldOnEveryShape) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(testing::Message() << shape.w << "x" << shape.h);
        RunTestScene s(true, RunTestStart::Returning, shape.w, shape.h);
        s.Run(3.0);
        s.ButtonNamed("SettingsButton_MainMenu")->onClick.Invoke();
        for (int i = 0; i < 40; ++i) s.Frame();
        for (const char* tab : {"Tab_Game", "Tab_Audio", "Tab_More"}) {
            s.ButtonNamed(tab)->onClick.Invoke();
            for (int i = 0; i < 10; ++i) s.Frame();
            // The page's controls layer their own parts (a handle on its fill): texts and edges only.
            ExpectCleanLayout(s, std::string("settings ") + tab, false, "/SettingsPopup");
        }
    }
}

TEST(ScreenShapesTest, CollectionListAndCloseUpHoldOnEveryShape) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(testing::Message() << shape.w << "x" << shape.h);
        RunTestScene s(true, RunTestStart::Returning, shape.w, shape.h);
        s.Run(3.0);
        s.ButtonNamed("CollectionButton")->onClick.Invoke();
        for (int i = 0; i < 40; ++i) s.Frame();
        // The entries layer their pictures on purpose (a question mark on the egg): texts and edges only.
        ExpectCleanLayout(s, "collection list", false);
        game::AnimalManager::Instance->animals.front().animalMenuButton->onClick.Invoke();
        for (int i = 0; i < 10; ++i) s.Frame();
        ExpectCleanLayout(s, "close-up", false);
    }
}

}  // namespace
