// The collection's portraits: drawn in the frame after the scene's first, as the same pictures
// as when drawn at the start.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "game/presentation/DrawOnceStage.h"
#include "tests/game/run/RunTestScene.h"
#include "tests/support/SoftwareGL.h"

namespace {

std::vector<engine::RenderTexture*> Portraits(RunTestScene& t) {
    std::vector<engine::RenderTexture*> out;
    for (engine::RawImage* image : t.engine.scene().FindObjectsOfType<engine::RawImage>(true))
        if (auto* rt = dynamic_cast<engine::RenderTexture*>(image->texture.get()); rt && rt->name.rfind("Portrait_", 0) == 0)
            out.push_back(rt);
    return out;
}

// The studio waits out the first frame with its models switched off, draws every portrait in the
// second, and ends switched off with its models as they were built.
TEST(PortraitStudioTest, DrawsThePortraitsInTheSecondFrame) {
    RunTestScene t(true, RunTestStart::ReturningAtOpening);
    engine::GameObject* studio = t.Find("PortraitStudio");
    ASSERT_TRUE(studio);
    const auto portraits = Portraits(t);
    ASSERT_GE(portraits.size(), 8u);
    EXPECT_TRUE(studio->activeSelf());
    for (const auto* rt : portraits) EXPECT_FALSE(rt->IsCreated()) << rt->name << " drawn in the first frame";
    t.Frame();
    for (const auto* rt : portraits) EXPECT_TRUE(rt->IsCreated()) << rt->name << " not drawn in the second frame";
    EXPECT_FALSE(studio->activeSelf());
    for (engine::Transform* spot : studio->transform()->children()) EXPECT_TRUE(spot->gameObject()->activeSelf());
}

// On software GL: every portrait drawn a frame late is, pixel for pixel, the one drawn at the start.
TEST(PortraitStudioTest, PortraitsDrawnLateAreThoseDrawnAtTheStart) {
    testsupport::SoftwareGL gl(540, 960);
    if (!gl.windowOpen()) GTEST_SKIP() << "no GL window: " << gl.error();
    ASSERT_TRUE(gl.ready()) << gl.error();
    auto pictures = [](int drawAfterFrames) {
        RunTestScene t(true, RunTestStart::ReturningAtOpening, 540, 960, [&](engine::Scene& s) {
            engine::GameObject* studio = s.FindIncludingInactive("PortraitStudio");
            ASSERT_TRUE(studio);
            studio->GetComponent<game::DrawOnceStage>()->drawAfterFrames = drawAfterFrames;
        });
        for (int i = 0; i < 3; ++i) t.Frame();
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto* rt : Portraits(t)) {
            out.emplace_back();
            EXPECT_TRUE(engine::Graphics::backend().ReadPixels(rt, 0, 0, rt->width(), rt->height(), out.back())) << rt->name;
        }
        return out;
    };
    const auto atStart = pictures(0);
    const auto late = pictures(1);
    ASSERT_GE(atStart.size(), 8u);
    ASSERT_EQ(late.size(), atStart.size());
    for (std::size_t i = 0; i < late.size(); ++i) {
        int opaque = 0;
        for (std::size_t k = 3; k < atStart[i].size(); k += 4) opaque += atStart[i][k] == 255;
        EXPECT_GT(opaque, 500) << "portrait " << i << " shows its animal";
        EXPECT_TRUE(late[i] == atStart[i]) << "portrait " << i;
    }
}

}  // namespace
