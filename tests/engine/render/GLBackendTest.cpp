#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

// Real OpenGL on whatever SDL offers; the tests run with SDL_VIDEODRIVER=offscreen (software GL).
class GLBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions o;
        o.width = 64;
        o.height = 64;
        std::string error;
        ASSERT_TRUE(window.Open(o, error)) << error;
        auto b = std::make_unique<GLRenderBackend>();
        ASSERT_TRUE(b->ok()) << b->error();
        Graphics::SetBackend(std::move(b));
    }
    void TearDown() override {
        engine.scene().DestroyAllForUnload();
        Graphics::ResetBackend();
        window.Close();
    }
    GameObject* Thing(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, const Vector3& pos) {
        GameObject* go = engine.scene().CreateGameObject(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(mat));
        return go;
    }
    Camera* MakeCamera(const Vector3& pos, const Vector3& euler, int size) {
        GameObject* go = engine.scene().CreateGameObject("Camera");
        go->transform()->SetPosition(pos);
        go->transform()->SetRotation(Quat::Euler(euler));
        Camera* c = go->AddComponent<Camera>();
        c->targetTexture = std::make_shared<RenderTexture>(size, size);
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color(0, 0, 1, 1);
        return c;
    }
    static Color PixelAt(const Texture2D& t, const Vector3& screen) {
        return t.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    Window window;
    Engine engine;
};

// The picture comes out the right way round: what stands to the camera's right and above it is
// right and on top in the read-back, and in the PNG's first rows.
TEST_F(GLBackendTest, RenderTextureReadBackKeepsLeftRightAndTopBottom) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, 64);
    cam->orthographic = true;
    cam->orthographicSize = 1;
    auto red = std::make_shared<Material>(Shader::Unlit());
    red->SetColor(Color(1, 0, 0, 1));
    auto green = std::make_shared<Material>(Shader::Unlit());
    green->SetColor(Color(0, 1, 0, 1));
    Thing("Right", Primitives::Quad(1, 2), red, {0.5f, 0, 0});   // right half
    Thing("TopLeft", Primitives::Quad(1, 1), green, {-0.5f, 0.5f, 0});  // top left quarter
    cam->Render();

    Texture2D tex(64, 64);
    ASSERT_TRUE(tex.ReadPixels(cam->targetTexture.get(), 0, 0, 64, 64));
    EXPECT_EQ(tex.GetPixel(48, 32), Color(1, 0, 0, 1));
    EXPECT_EQ(tex.GetPixel(16, 48), Color(0, 1, 0, 1));
    EXPECT_EQ(tex.GetPixel(16, 16), Color(0, 0, 1, 1));

    const auto png = tex.EncodeToPNG();
    int w = 0, h = 0, n = 0;
    unsigned char* img = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    // File row 10 is near the top: green on the left, red on the right.
    EXPECT_EQ(img[(10 * 64 + 10) * 4 + 1], 255);
    EXPECT_EQ(img[(10 * 64 + 50) * 4 + 0], 255);
    EXPECT_EQ(img[(54 * 64 + 10) * 4 + 2], 255);  // bottom left: the blue clear
    stbi_image_free(img);
}

struct ShadowCase {
    LightShadows mode;
    bool darker;
};

class GLShadowTest : public GLBackendTest, public ::testing::WithParamInterface<ShadowCase> {};

// A box over the ground with a slanted sun: the ground where its shadow falls is darker than open
// ground, with hard and soft shadows, and the same without shadows.
TEST_P(GLShadowTest, BoxShadowDarkensTheGroundBehindIt) {
    Camera* cam = MakeCamera({0, 15, 0.5f}, {90, 0, 0}, 128);
    auto grey = std::make_shared<Material>(Shader::Lit());
    grey->SetColor(Color(0.8f, 0.8f, 0.8f, 1));
    Thing("Ground", Primitives::Plane(), grey, {0, 0, 0});
    Thing("Box", Primitives::Box(), grey, {0, 1, 0});
    GameObject* sun = engine.scene().CreateGameObject("Sun");
    sun->transform()->SetRotation(Quat::Euler(60, 0, 0));  // travels down and towards +z
    Light* light = sun->AddComponent<Light>();
    light->color = Color(1, 1, 1, 1);
    light->shadows = GetParam().mode;
    cam->Render();

    Texture2D tex(128, 128);
    ASSERT_TRUE(tex.ReadPixels(cam->targetTexture.get(), 0, 0, 128, 128));
    const Color shadowed = PixelAt(tex, cam->WorldToScreenPoint({0, 0, 1.0f}));
    const Color open = PixelAt(tex, cam->WorldToScreenPoint({2.5f, 0, 1.0f}));
    EXPECT_GT(open.r, 0.5f);
    if (GetParam().darker) {
        EXPECT_LT(shadowed.r, open.r * 0.8f);
    } else {
        EXPECT_NEAR(shadowed.r, open.r, 0.02f);
    }
    // The box's own top faces the sun and shows grey, not the background.
    const Color top = PixelAt(tex, cam->WorldToScreenPoint({0, 1.5f, 0}));
    EXPECT_NEAR(top.r, top.b, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Modes, GLShadowTest,
                         ::testing::Values(ShadowCase{LightShadows::None, false}, ShadowCase{LightShadows::Hard, true},
                                           ShadowCase{LightShadows::Soft, true}));

// Fading: a half-transparent red box over the blue clear blends to purple; the menu display
// hides its picture at progress 0 and shows it whole at 1.
TEST_F(GLBackendTest, AlphaAndProgressParametersReachTheShaders) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, 32);
    cam->orthographic = true;
    cam->orthographicSize = 1;
    auto faded = std::make_shared<Material>(Shader::Unlit());
    faded->SetColor(Color(1, 0, 0, 1));
    faded->SetFloat("_Alpha", 0.5f);
    GameObject* quad = Thing("Faded", Primitives::Quad(2, 2), faded, {0, 0, 0});
    cam->Render();
    Texture2D tex(32, 32);
    ASSERT_TRUE(tex.ReadPixels(cam->targetTexture.get(), 0, 0, 32, 32));
    EXPECT_NEAR(tex.GetPixel(16, 16).r, 0.5f, 0.02f);
    EXPECT_NEAR(tex.GetPixel(16, 16).b, 0.5f, 0.02f);

    auto picture = std::make_shared<Texture2D>(4, 4);
    picture->Fill(Color(0, 1, 0, 1));
    picture->Apply();
    auto display = std::make_shared<Material>(Shader::MenuDisplay());
    display->SetMainTexture(picture);
    quad->GetComponent<MeshRenderer>()->SetSharedMaterial(display);
    for (float progress : {0.0f, 1.0f}) {
        display->SetFloat("_Progress", progress);
        cam->Render();
        ASSERT_TRUE(tex.ReadPixels(cam->targetTexture.get(), 0, 0, 32, 32));
        for (const auto& [x, y] : {std::pair{16, 16}, std::pair{1, 1}}) {
            const Color c = tex.GetPixel(x, y);
            EXPECT_NEAR(c.g, progress, 0.02f) << "progress " << progress << " at " << x << "," << y;
        }
    }
}

}  // namespace
