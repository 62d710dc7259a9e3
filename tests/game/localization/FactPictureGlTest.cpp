// The fact picture drawn by the real OpenGL back end (offscreen, software GL) and read back.

#include "LocalizationFixture.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/text/FontCatalog.h"
#include "engine/ui/UiSystem.h"
#include "game/localization/TextToTextureGenerator.h"
#include "tests/support/SoftwareGL.h"

namespace {

// Counts the pixels in x0..x1-1 and y0..y1-1 whose three channels add up to less than 1.5. White
// adds up to 3 and is left out, and so is a grey of exactly 0.5 per channel. The caller keeps the
// rectangle inside the picture.
int DarkPixels(const engine::Texture2D& picture, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::Color c = picture.GetPixel(x, y);
            if (c.r + c.g + c.b < 1.5f) ++n;
        }
    return n;
}

class FactPictureGlTest : public LocalizationFixture {};

TEST_F(FactPictureGlTest, HeaderAndFactAreDrawnInsideTheirBands) {
    // Declared outside the block below, so the GL context outlives the engine and the texture and
    // font pointers made there.
    testsupport::SoftwareGL gl(64, 64);
    // A machine that cannot open a GL window skips the test, but a window without a working GL is
    // a failure.
    if (!gl.windowOpen()) GTEST_SKIP() << "no GL window: " << gl.error();
    ASSERT_TRUE(gl.ready()) << gl.error();
    {
        // The fact contains a comma, so its cell is quoted; unquoted, the text would end after
        // "day" and the rest would move into the German column.
        WriteAsset("Normalized_Translated_Facts.csv",
                   "en,de\nEGG FACTS,EIER\n"
                   "\"A hen turns her eggs about fifty times a day, so the yolk stays in the middle.\",x\n");
        auto font = engine::FontCatalog::Shared().DefaultFontAsset();
        ASSERT_TRUE(font);
        withSystems = [](engine::Engine& e) { e.AddSystem<engine::UiSystem>(); };
        game::TextToTextureGenerator* generator = nullptr;
        Load(false, [&](engine::Scene& s) {
            generator = s.CreateGameObject("FactGenerator")->AddComponent<game::TextToTextureGenerator>();
            generator->font = font;
            generator->headerText = "EGG FACTS DAILY";
        });
        ASSERT_TRUE(generator->outputTexture);
        const engine::Texture2D& picture = *generator->outputTexture;
        // Rows run bottom to top: the header band is y 412..511, the paragraph's box is
        // y 140..401 (its bottom margin is 140 pixels), centred vertically.
        EXPECT_GT(DarkPixels(picture, 10, 412, 502, 512), 300) << "header";
        EXPECT_GT(DarkPixels(picture, 10, 140, 502, 402), 300) << "paragraph";
        EXPECT_EQ(DarkPixels(picture, 0, 0, 512, 130), 0) << "bottom margin stays clear";
        EXPECT_EQ(DarkPixels(picture, 0, 0, 8, 512), 0) << "left margin stays clear";
        EXPECT_FALSE(generator->renderTexture->IsCreated()) << "the target is let go once read back";
        // The saved file is the same picture.
        EXPECT_TRUE(std::filesystem::exists(root / "data" / "Textures" / "GeneratedTexture.png"));
        // The engine has to go while the GL context still exists, because its GL resources are
        // released through that context.
        engine_.reset();
    }
}

}  // namespace
