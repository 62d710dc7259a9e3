// An opaque quad over the whole screen (the opening's splash) hides what is drawn before it: the
// draw list marks the batch it begins, and the renderer leaves the screen's views, the interface
// below the cover and the pictures only they sample out of the cover's first frame, with the same
// pixels on the screen.

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/SoftwareGL.h"

using namespace engine;

namespace {

// A tenth of the 1080 x 1920 canvas units in which the elements further down are placed, so a
// cover of 1080 x 1920 units reaches exactly to the screen's edges.
constexpr int kW = 108, kH = 192;

// A quad of the image layout: bottom-left, top-left, top-right, bottom-right.
UiMeshBuilder Quad(float x0, float y0, float x1, float y1, float alpha = 1.0f,
                   std::vector<std::uint32_t> indices = {0, 1, 2, 2, 3, 0}) {
    UiMeshBuilder m;
    // This order makes 0-2 and 1-3 the diagonals. The default triangles 0 1 2 and 2 3 0 share 0-2
    // and fill the rectangle between them; the index lists in the cases vary or break that split.
    for (const Vector2& p : {Vector2(x0, y0), Vector2(x0, y1), Vector2(x1, y1), Vector2(x1, y0)}) {
        UiVertex v;
        v.position = Vector3(p, 0.0f);
        v.color = Color(0.3f, 0.6f, 0.9f, alpha);
        m.vertices.push_back(v);
    }
    m.indices = std::move(indices);
    return m;
}

TEST(ScreenCoverTest, OnlyAPlainOpaqueQuadOverTheWholeScreenCovers) {
    struct Case {
        const char* name;
        UiMeshBuilder mesh;
        bool covers;
        // The defaults describe a plain quad of the overlay. The cases are filled by position, so
        // one that sets a later flag has to repeat the defaults before it.
        Matrix4 matrix = Matrix4(1.0f);
        Color factor = Color(1, 1, 1, 1);
        bool textured = false, ownMaterial = false, world = false, clip = false;
        Rect clipRect = Rect();
    };
    // Puts the left edge of a full-screen quad at x 0.5, which leaves half of the first pixel
    // column open while the right edge runs past the screen to 108.5.
    const Matrix4 halfShift = glm::translate(Matrix4(1.0f), Vector3(0.5f, 0.0f, 0.0f));
    // Four corners and six indices are not enough for a cover. Triangles 0 1 2 and 1 2 3 share the
    // top edge instead of a diagonal, so they overlap there and leave the bottom of the screen
    // open. With vertex 3 moved onto vertex 0, triangle 2 3 0 has no area and only the upper left
    // half is filled.
    const std::vector<Case> cases = {
        {"the screen exactly", Quad(0, 0, kW, kH), true},
        {"beyond the screen", Quad(-10, -10, kW + 10, kH + 10), true},
        {"the other diagonal", Quad(0, 0, kW, kH, 1.0f, {0, 1, 3, 1, 2, 3}), true},
        {"placed by its matrix", Quad(-kW, -kH, 0, 0), true, glm::translate(Matrix4(1.0f), Vector3(kW, kH, 0))},
        {"clipped to more than the screen", Quad(0, 0, kW, kH), true, Matrix4(1.0f), Color(1, 1, 1, 1), false, false, false,
         true, Rect(-1, -1, kW + 2, kH + 2)},
        {"half a pixel short", Quad(0, 0, kW, kH), false, halfShift},
        {"a pixel short at the top", Quad(0, 0, kW, kH - 1), false},
        {"one corner nearly opaque", [] { auto m = Quad(0, 0, kW, kH); m.vertices[2].color.a = 0.999f; return m; }(), false},
        {"faded by its group", Quad(0, 0, kW, kH), false, Matrix4(1.0f), Color(1, 1, 1, 0.5f)},
        {"textured", Quad(0, 0, kW, kH), false, Matrix4(1.0f), Color(1, 1, 1, 1), true},
        {"its own material", Quad(0, 0, kW, kH), false, Matrix4(1.0f), Color(1, 1, 1, 1), false, true},
        {"in the world", Quad(0, 0, kW, kH), false, Matrix4(1.0f), Color(1, 1, 1, 1), false, false, true},
        {"clipped inside the screen", Quad(0, 0, kW, kH), false, Matrix4(1.0f), Color(1, 1, 1, 1), false, false, false,
         true, Rect(0, 0, kW, kH / 2)},
        {"two triangles on one side of a diagonal", Quad(0, 0, kW, kH, 1.0f, {0, 1, 2, 1, 2, 3}), false},
        {"a triangle twice", Quad(0, 0, kW, kH, 1.0f, {0, 1, 2, 0, 1, 2}), false},
        {"a degenerate triangle", Quad(0, 0, kW, kH, 1.0f, {0, 1, 2, 0, 0, 2}), false},
        {"off the overlay's plane", Quad(0, 0, kW, kH), false, glm::translate(Matrix4(1.0f), Vector3(0, 0, 5))},
        {"a corner twice", [] { auto m = Quad(0, 0, kW, kH); m.vertices[3].position = Vector3(0, 0, 0); return m; }(), false},
    };
    auto texture = std::make_shared<Texture2D>(2, 2);
    auto belowTexture = std::make_shared<Texture2D>(2, 2);  // keeps the neighbours' batches apart
    auto material = std::make_shared<Material>(Shader::Unlit());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiDrawList list;
        list.screenWidth = kW;
        list.screenHeight = kH;
        const UiMeshBuilder below = Quad(10, 10, 20, 20);
        // The case goes between two overlay quads, so a cover is expected at index 1 of
        // screenBatches, after the batch it hides; -1 stands for no cover. The world quad goes to
        // a list of its own and must not shift that index.
        list.Append(false, below, Matrix4(1.0f), Color(1, 1, 1, 1), belowTexture, nullptr, false, Rect(), 0);
        list.Append(true, below, Matrix4(1.0f), Color(1, 1, 1, 1), belowTexture, nullptr, false, Rect(), 0);
        list.Append(c.world, c.mesh, c.matrix, c.factor, c.textured ? texture : nullptr, c.ownMaterial ? material : nullptr,
                    c.clip, c.clipRect, 0);
        list.Append(false, below, Matrix4(1.0f), Color(1, 1, 1, 0.5f), belowTexture, nullptr, false, Rect(), 0);
        EXPECT_EQ(list.coverBatch, c.covers ? 1 : -1);
        // The list itself is whole: the renderer decides what to leave out.
        EXPECT_EQ(list.screenBatches.size(), c.world ? 2u : 3u);
        // A case in the world leaves only its two neighbours on the screen and joins the one world
        // quad: 2 and 2 batches instead of 3 and 1.
        EXPECT_EQ(list.worldBatches.size(), c.world ? 2u : 1u);
        if (c.covers) {
            // Six indices are the cover's own two triangles, so nothing from either neighbour was
            // merged into its batch.
            EXPECT_EQ(list.screenBatches[1].indexCount, 6u);
        }
        // A list filled again after Clear must not carry the old cover's index over to its new
        // batches.
        list.Clear();
        EXPECT_EQ(list.coverBatch, -1);
    }
}

// The renderer's view of a covered scene: a lit box seen by the screen's camera and by a camera
// whose picture an element shows, under the cover; over it a half-transparent panel and a text.
class CoveredScene {
public:
    CoveredScene() : t(kW, kH) {
        GameObject* sun = t.scene().CreateGameObject("Sun");
        sun->transform()->SetRotation(Quat::Euler(50, 30, 0));
        Light* light = sun->AddComponent<Light>();
        light->shadows = LightShadows::Soft;
        camera = MakeCamera("Camera", Vector3(0, 2, -8));
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1);
        Camera* pictureCamera = MakeCamera("PictureCamera", Vector3(3, 2, -6));
        // Only the element Shown samples this picture, so IsCreated() tells the test whether the
        // hidden camera's view was needed yet.
        picture = std::make_shared<RenderTexture>(64, 64);
        pictureCamera->targetTexture = picture;
        GameObject* box = t.scene().CreateGameObject("Box");
        box->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box());
        boxRenderer = box->AddComponent<MeshRenderer>();
        boxRenderer->SetSharedMaterial(std::make_shared<Material>(Shader::Lit()));

        // Siblings are drawn in the order they are created here: the picture lies under the cover,
        // the panel and the text over it. Moving the cover's creation up would leave the picture
        // in sight and change the expected view counts.
        t.Element("Shown", 540, 960, 600, 600)->gameObject()->AddComponent<RawImage>()->texture = picture;
        // Centred at (540, 960), it spans 0..1080 by 0..1920. It gets no sprite and no material,
        // because a textured quad or one with its own material does not count as a cover.
        cover = t.Element("Cover", 540, 960, 1080, 1920)->gameObject()->AddComponent<Image>();
        cover->color = Color(1.0f, 0.85f, 0.4f, 1.0f);
        t.Element("Panel", 540, 500, 800, 400)->gameObject()->AddComponent<Image>()->color = Color(0, 0, 1, 0.5f);
        auto* text = t.Element("Label", 540, 1400, 1000, 300)->gameObject()->AddComponent<Text>();
        text->SetFontSize(150);
        text->SetText("Egg");
    }

    // Draws a frame; returns the screen's pixels and how many views were drawn.
    std::vector<std::uint8_t> Draw(int& views) {
        // Has to come before the rendering: the step brings the draw list up to date with what the
        // test changed since the last call, such as the cover's alpha.
        t.Frame();
        renderer.RenderFrame(kW, kH);
        views = Graphics::backend().lastFrame().views;
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(Graphics::backend().ReadPixels(nullptr, 0, 0, kW, kH, rgba));
        return rgba;
    }

    UiTestScene t;
    // One renderer draws all frames of a test, since the second Draw is expected to differ from
    // the first although nothing in the scene changed.
    SceneRenderer renderer;
    Camera* camera = nullptr;
    std::shared_ptr<RenderTexture> picture;
    MeshRenderer* boxRenderer = nullptr;
    Image* cover = nullptr;

private:
    Camera* MakeCamera(const char* name, const Vector3& position) {
        GameObject* go = t.scene().CreateGameObject(name);
        go->transform()->SetPosition(position);
        // Needs the position set first, as the direction runs from there to the origin, where the
        // box stands.
        go->transform()->LookAt(Vector3(0, 0, 0));
        return go->AddComponent<Camera>();
    }
};

TEST(ScreenCoverTest, TheCoversFirstFrameLeavesOutWhatItHidesWithTheSamePixels) {
    // Declared before the scene, so it is destroyed after the scene and the renderer that draw
    // through it.
    testsupport::SoftwareGL gl(kW, kH);
    if (!gl.windowOpen()) GTEST_SKIP() << "no GL window: " << gl.error();
    ASSERT_TRUE(gl.ready()) << gl.error();
    CoveredScene s;
    int views = 0;
    const auto first = s.Draw(views);
    EXPECT_EQ(views, 1) << "only the overlay is drawn";
    EXPECT_FALSE(s.picture->IsCreated()) << "a picture only hidden things show is not made";
    EXPECT_TRUE(s.boxRenderer->isVisible()) << "what the hidden camera sees still counts as seen";

    // Nothing changes between the two calls. The three views are the overlay and the two cameras;
    // the first frame drew the overlay alone.
    const auto second = s.Draw(views);
    EXPECT_EQ(views, 3) << "a cover's second frame draws everything";
    EXPECT_TRUE(s.picture->IsCreated());
    EXPECT_EQ(second, first);

    // Without the search no batch is marked, which gives a reference frame with nothing left out.
    // The switch is static, so it is put back at once; otherwise later draws and tests would run
    // without covers.
    UiDrawList::findCover = false;
    const auto everything = s.Draw(views);
    UiDrawList::findCover = true;
    EXPECT_EQ(views, 3);
    EXPECT_EQ(everything, first) << "leaving out the hidden views changed a pixel";

    // The cover no longer covers: all is drawn at once, and shows through.
    s.cover->color.a = 0.99f;
    // A hundredth of what lies beneath now comes through, so views wrongly left out would show in
    // the pixels as well as in the count.
    const auto seeThrough = s.Draw(views);
    EXPECT_EQ(views, 3);
    EXPECT_NE(seeThrough, first);
    UiDrawList::findCover = false;
    EXPECT_EQ(s.Draw(views), seeThrough);
    UiDrawList::findCover = true;

    // A cover again, after frames without one: its first frame leaves the views out again.
    s.cover->color.a = 1.0f;
    // The picture exists by now and several frames were drawn in full, so the saving belongs to
    // each new cover and not just to the renderer's first frame.
    EXPECT_EQ(s.Draw(views), first);
    EXPECT_EQ(views, 1);
    // This follows directly on a frame that left the views out, so all three must be drawn in the
    // very frame that uncovers them.
    s.cover->gameObject()->SetActive(false);
    s.Draw(views);
    EXPECT_EQ(views, 3) << "a cover switched off hides nothing";
}

}  // namespace
