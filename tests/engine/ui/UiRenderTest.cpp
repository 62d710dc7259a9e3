// The interface drawn by the real OpenGL back end (offscreen, software GL), read back from the
// screen and saved as ui_render_page.png in the build folder.

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"

#include <fstream>

using namespace engine;

namespace {

constexpr int kWidth = 216;  // a fifth of the 1080 x 1920 reference
constexpr int kHeight = 384;

int CountNear(const Texture2D& shot, int x0, int y0, int x1, int y1, Color want) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color c = shot.GetPixel(x, y);
            if (std::abs(c.r - want.r) < 0.15f && std::abs(c.g - want.g) < 0.15f && std::abs(c.b - want.b) < 0.15f) ++n;
        }
    return n;
}

TEST(UiRenderTest, CanvasElementsReachTheScreenThroughTheSceneRenderer) {
    Window window;
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.resizable = false;
    std::string error;
    ASSERT_TRUE(window.Open(options, error)) << error;
    auto backend = std::make_unique<GLRenderBackend>();
    ASSERT_TRUE(backend->ok()) << backend->error();
    Graphics::SetBackend(std::move(backend));
    {
        UiTestScene t(kWidth, kHeight);
        GameObject* camObject = t.scene().CreateGameObject("Camera");
        auto* camera = camObject->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0, 0, 0, 1);

        // A red rounded panel at the bottom half, a green square clipped by it, white text on top.
        RectTransform* panel = t.Element("Panel", 540, 480, 800, 600);
        auto* image = panel->gameObject()->AddComponent<Image>();
        image->sprite = SpriteShapes::RoundedRectangle(64, 64, 16);
        image->type = Image::Type::Sliced;
        image->pixelsPerUnitMultiplier = 0.25f;  // corners of 64 canvas units, 12.8 pixels
        image->color = Color(1, 0, 0, 1);
        panel->gameObject()->AddComponent<RectMask2D>();
        RectTransform* square = t.Element("Square", 800, 300, 400, 400, panel->transform());
        square->gameObject()->AddComponent<Image>()->color = Color(0, 1, 0, 1);
        RectTransform* label = t.Element("Label", 540, 1400, 1000, 300);
        auto* text = label->gameObject()->AddComponent<Text>();
        text->SetFontSize(150);
        text->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
        text->SetText("Yolk 150");
        // A faded group is drawn at its alpha over the black background.
        RectTransform* faded = t.Element("Faded", 540, 1800, 1080, 100);
        faded->gameObject()->AddComponent<Image>()->color = Color(0, 0, 1, 1);
        faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
        t.Frame();

        SceneRenderer renderer;
        renderer.RenderFrame(kWidth, kHeight);
        Texture2D shot(kWidth, kHeight);
        ASSERT_TRUE(shot.ReadPixels(nullptr, 0, 0, kWidth, kHeight));
        const auto png = shot.EncodeToPNG();
        std::ofstream(std::string(EGGFIELD_TEST_BINARY_DIR) + "/ui_render_page.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

        // Panel: canvas (140..940, 180..780) -> pixels (28..188, 36..156).
        EXPECT_GT(CountNear(shot, 40, 50, 100, 140, Color(1, 0, 0)), 3000);
        // Its rounded corner stays black.
        EXPECT_EQ(CountNear(shot, 28, 36, 31, 39, Color(1, 0, 0)), 0);
        EXPECT_GT(CountNear(shot, 40, 36, 60, 39, Color(1, 0, 0)), 50);
        // The green square (canvas 740..1140 x 280..680) cut off at the panel's right edge (x 188).
        EXPECT_GT(CountNear(shot, 150, 60, 186, 130, Color(0, 1, 0)), 2400);
        EXPECT_EQ(CountNear(shot, 190, 60, 200, 130, Color(0, 1, 0)), 0);
        // White glyphs around y 1400 / 5 = 280.
        const int ink = CountNear(shot, 0, 250, kWidth, 310, Color(1, 1, 1));
        EXPECT_GT(ink, 300);
        EXPECT_LT(ink, 60 * kWidth / 2);
        // Half-transparent blue over black.
        const Color fadedPixel = shot.GetPixel(108, 360);
        EXPECT_NEAR(fadedPixel.b, 0.5f, 0.08f);
        EXPECT_NEAR(fadedPixel.r, 0.0f, 0.05f);
    }
    Graphics::ResetBackend();
    window.Close();
}

// Keeps the screen overlay's items of the last frame.
class OverlayCapture : public NullRenderBackend {
public:
    void DrawView(const ViewSetup& view, const LightSetup& light, const ViewItems& items) override {
        NullRenderBackend::DrawView(view, light, items);
        if (!view.depthTest) overlay.assign(items.transparent.begin(), items.transparent.end());
    }
    std::vector<DrawItem> overlay;
};

// The overlay's meshes are kept while the draw list stays the same: after every change the
// meshes drawn must hold the list's vertices, colours and triangles as they are now.
TEST(UiRenderTest, OverlayMeshesFollowEveryChangeOfTheList) {
    auto owned = std::make_unique<OverlayCapture>();
    OverlayCapture* capture = owned.get();
    Graphics::SetBackend(std::move(owned));
    {
        UiTestScene t(kWidth, kHeight);
        RectTransform* panel = t.Element("Panel", 540, 480, 800, 600);
        auto* image = panel->gameObject()->AddComponent<Image>();
        RectTransform* label = t.Element("Label", 540, 1400, 1000, 300);
        auto* text = label->gameObject()->AddComponent<Text>();
        text->SetText("Yolk 1");
        SceneRenderer renderer;
        auto drawnAsListed = [&](const char* step) {
            SCOPED_TRACE(step);
            t.Frame();
            renderer.RenderFrame(kWidth, kHeight);
            const UiDrawList& list = t.ui.drawList();
            std::size_t vertices = 0, triangles = 0;
            for (const DrawItem& item : capture->overlay) {
                const Mesh& mesh = *item.mesh;
                ASSERT_LE(vertices + mesh.vertices().size(), list.vertices.size());
                for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
                    EXPECT_EQ(mesh.vertices()[i], list.vertices[vertices + i].position) << "vertex " << vertices + i;
                    EXPECT_EQ(mesh.colors()[i], list.vertices[vertices + i].color) << "vertex " << vertices + i;
                }
                ASSERT_LE(triangles + mesh.triangles().size(), list.indices.size());
                for (std::size_t i = 0; i < mesh.triangles().size(); ++i)
                    EXPECT_EQ(mesh.triangles()[i] + vertices, list.indices[triangles + i]) << "index " << triangles + i;
                vertices += mesh.vertices().size();
                triangles += mesh.triangles().size();
            }
            EXPECT_EQ(vertices, list.vertices.size());
            EXPECT_EQ(triangles, list.indices.size());
        };
        drawnAsListed("first frame");
        drawnAsListed("nothing changed");
        panel->SetAnchoredPosition(panel->anchoredPosition() + Vector2(30, 0));
        drawnAsListed("an element moved");
        image->color = Color(0, 1, 0, 1);
        drawnAsListed("an element recoloured");
        text->SetText("Yolk 12");
        drawnAsListed("a text grew");
        text->SetText("Yolk");
        drawnAsListed("a text shrank");
        // Drawn first, in a batch of its own: the text's batch starts at another vertex.
        RectTransform* first = t.Element("First", 100, 100, 50, 50);
        first->transform()->SetAsFirstSibling();
        first->gameObject()->AddComponent<Image>()->sprite = Sprite::Create(std::make_shared<Texture2D>(8, 8), Vector4(0.0f));
        drawnAsListed("a batch before the text");
        text->SetText("Yolk 3");
        drawnAsListed("a text changed after a batch");
    }
    Graphics::ResetBackend();
}

} // namespace
