#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/CullCells.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

// Keeps the order of the items of every view it is handed.
class RecordingBackend : public NullRenderBackend {
public:
    struct View {
        std::vector<const Material*> opaque, transparent, casters;
        std::vector<float> transparentDepth;
        std::vector<std::uint64_t> opaqueOrder, transparentOrder, casterOrder;  // renderer and slot
        bool toTexture = false;
    };
    void BeginFrame(int w, int h) override {
        NullRenderBackend::BeginFrame(w, h);
        views.clear();
    }
    void DrawView(const ViewSetup& view, const LightSetup& light, const ViewItems& items) override {
        NullRenderBackend::DrawView(view, light, items);
        View v;
        v.toTexture = view.target != nullptr;
        for (const auto& i : items.opaque) {
            v.opaque.push_back(i.material);
            v.opaqueOrder.push_back(i.order);
        }
        for (const auto& i : items.transparent) {
            v.transparent.push_back(i.material);
            v.transparentDepth.push_back(i.viewDepth);
            v.transparentOrder.push_back(i.order);
        }
        for (const auto& i : items.shadowCasters) {
            v.casters.push_back(i.material);
            v.casterOrder.push_back(i.order);
        }
        views.push_back(v);
    }
    std::vector<View> views;
};

class VisibilityProbe : public Component {
public:
    int visible = 0, invisible = 0;
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
};

class RenderSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        auto b = std::make_unique<RecordingBackend>();
        backend = b.get();
        Graphics::SetBackend(std::move(b));
        engine.AddSystem<RenderSystem>();
    }
    void TearDown() override { Graphics::ResetBackend(); }

    Camera* MakeCamera(const Vector3& pos, const Vector3& euler, const char* name = "Camera") {
        GameObject* go = engine.scene().CreateGameObject(name);
        go->transform()->SetPosition(pos);
        go->transform()->SetRotation(Quat::Euler(euler));
        return go->AddComponent<Camera>();
    }
    MeshRenderer* MakeBox(const Vector3& pos, std::shared_ptr<Material> m, const char* name = "Box") {
        GameObject* go = engine.scene().CreateGameObject(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<MeshFilter>()->SetSharedMesh(box);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(m));
        return r;
    }

    Engine engine;
    RecordingBackend* backend = nullptr;
    std::shared_ptr<Mesh> box = Primitives::Box();
};

TEST_F(RenderSceneTest, RendererMaterialsAreOwnCopiesMadeOnce) {
    auto shared = std::make_shared<Material>(Shader::Lit(), "Rock");
    MeshRenderer* a = MakeBox({0, 0, 0}, shared);
    MeshRenderer* b = MakeBox({2, 0, 0}, shared);
    const auto mine = a->materials();
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_NE(mine[0], shared);
    EXPECT_EQ(a->materials()[0], mine[0]) << "a second call must not copy again";
    EXPECT_EQ(a->material(), mine[0]);
    mine[0]->SetFloat("_Alpha", 0.3f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Alpha"), 1.0f);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_NE(b->material(), mine[0]);
    EXPECT_FLOAT_EQ(b->material()->GetFloat("_Alpha"), 1.0f);
    EXPECT_NE(mine[0]->name.find("Rock"), std::string::npos);
    // Giving the slot a shared material again makes the next call copy that one.
    a->SetSharedMaterial(shared);
    EXPECT_NE(a->material(), shared);
    EXPECT_NE(a->material(), mine[0]);
}

// Seen by two cameras; leaving one view changes nothing, leaving both raises one callback.
TEST_F(RenderSceneTest, BecameInvisibleFiresOnceWhenTheObjectLeavesEveryView) {
    MakeCamera({0, 0, -10}, {0, 0, 0}, "Front");
    MakeCamera({0, 0, 30}, {0, 180, 0}, "Back");
    MeshRenderer* r = MakeBox({0, 0, 0}, std::make_shared<Material>(Shader::Lit()));
    auto* probe = r->gameObject()->AddComponent<VisibilityProbe>();
    engine.Step(1.0 / 60);
    EXPECT_EQ(probe->visible, 1);
    EXPECT_TRUE(r->isVisible());

    r->transform()->SetPosition({0, 0, -20});  // behind the front camera, still before the back one
    engine.RunFrames(3);
    EXPECT_EQ(probe->invisible, 0);

    r->transform()->SetPosition({0, 500, 0});  // out of both
    engine.RunFrames(5);
    EXPECT_EQ(probe->invisible, 1);
    EXPECT_FALSE(r->isVisible());

    r->transform()->SetPosition({0, 0, 0});
    engine.Step(1.0 / 60);
    EXPECT_EQ(probe->visible, 2);

    // A camera that does not render the object's layer does not see it; a disabled renderer is
    // seen by none.
    for (Camera* c : Camera::allCameras()) c->cullingMask = ~(1 << 3);
    r->gameObject()->SetLayer(3);
    engine.Step(1.0 / 60);
    EXPECT_EQ(probe->invisible, 2);
    r->gameObject()->SetLayer(0);
    engine.Step(1.0 / 60);
    r->SetEnabled(false);
    engine.Step(1.0 / 60);
    EXPECT_EQ(probe->visible, 3);
    EXPECT_EQ(probe->invisible, 3);
}

TEST_F(RenderSceneTest, BecameInvisibleCanDeactivateItsObject) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    MeshRenderer* r = MakeBox({0, 0, 0}, std::make_shared<Material>(Shader::Lit()));
    struct Hider : Component {
        void OnBecameInvisible() override { gameObject()->SetActive(false); }
    };
    r->gameObject()->AddComponent<Hider>();
    engine.Step(1.0 / 60);
    r->transform()->SetPosition({1000, 0, 0});
    engine.Step(1.0 / 60);
    EXPECT_FALSE(r->gameObject()->activeSelf());
    engine.RunFrames(2);  // nothing more happens to an inactive object
}

TEST_F(RenderSceneTest, TransparentItemsDrawBackToFrontAfterOpaqueOnes) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    auto opaque = std::make_shared<Material>(Shader::Lit(), "opaque");
    MakeBox({0, 0, 5}, opaque);
    std::vector<MeshRenderer*> faded;
    for (float z : {2.0f, 12.0f, 7.0f}) {
        MeshRenderer* r = MakeBox({0, 0, z}, opaque);
        r->material()->SetFloat("_Alpha", 0.3f);  // fading makes its own copy see-through
        faded.push_back(r);
    }
    engine.Step(1.0 / 60);
    ASSERT_EQ(backend->views.size(), 1u);
    const auto& v = backend->views[0];
    EXPECT_EQ(v.opaque.size(), 1u);
    ASSERT_EQ(v.transparent.size(), 3u);
    EXPECT_EQ(v.transparent[0], faded[1]->material().get());  // z 12, farthest
    EXPECT_EQ(v.transparent[1], faded[2]->material().get());
    EXPECT_EQ(v.transparent[2], faded[0]->material().get());
    EXPECT_GT(v.transparentDepth[0], v.transparentDepth[2]);
    // Back to full opacity it returns to the opaque pass.
    faded[0]->material()->SetFloat("_Alpha", 1.0f);
    engine.Step(1.0 / 60);
    EXPECT_EQ(backend->views[0].opaque.size(), 2u);
}

TEST_F(RenderSceneTest, ShadowCastersFollowTheLightAndCastingMode) {
    MakeCamera({0, 10, -10}, {45, 0, 0});
    GameObject* sun = engine.scene().CreateGameObject("Sun");
    sun->transform()->SetRotation(Quat::Euler(50, -30, 0));
    Light* light = sun->AddComponent<Light>();
    auto mat = std::make_shared<Material>(Shader::Lit());
    MeshRenderer* plain = MakeBox({0, 0, 5}, mat);
    MeshRenderer* shadowOnly = MakeBox({1, 0, 5}, mat);
    shadowOnly->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
    MeshRenderer* noShadow = MakeBox({-1, 0, 5}, mat);
    noShadow->shadowCastingMode = ShadowCastingMode::Off;
    MakeBox({0, 0, 5000}, mat);  // far beyond the shadow distance

    light->shadows = LightShadows::None;
    engine.Step(1.0 / 60);
    EXPECT_EQ(backend->views[0].casters.size(), 0u);
    EXPECT_EQ(backend->views[0].opaque.size(), 2u);  // the shadows-only box is never drawn

    light->shadows = LightShadows::Hard;
    engine.Step(1.0 / 60);
    EXPECT_EQ(backend->views[0].casters.size(), 2u);
    EXPECT_EQ(backend->lastViews()[0].shadows, LightShadows::Hard);
    (void)plain;
}

// Out of view, a caster stays in the shadow pass only while its shadow can fall into the view.
TEST_F(RenderSceneTest, CastersOutOfViewStayOnlyWhenTheirShadowReachesTheView) {
    MakeCamera({0, 20, 0}, {90, 0, 0});  // straight down; about 13 wide and 23 deep on the ground
    GameObject* sun = engine.scene().CreateGameObject("Sun");
    sun->transform()->SetRotation(Quat::Euler(45, 90, 0));  // travels down and towards +x
    sun->AddComponent<Light>()->shadows = LightShadows::Hard;
    auto mat = std::make_shared<Material>(Shader::Lit());
    auto pole = [&](float x, const char* name) {
        MeshRenderer* r = MakeBox({x, 5, 0}, mat, name);
        r->transform()->SetLocalScale({1, 10, 1});
        return r;
    };
    pole(-12, "ShadowIntoView");
    pole(12, "ShadowAway");
    engine.Step(1.0 / 60);
    ASSERT_EQ(backend->views.size(), 1u);
    EXPECT_EQ(backend->views[0].opaque.size(), 0u) << "neither pole is in view";
    EXPECT_EQ(backend->views[0].casters.size(), 1u);

    sun->transform()->SetRotation(Quat::Euler(45, -90, 0));  // the other way
    engine.Step(1.0 / 60);
    EXPECT_EQ(backend->views[0].casters.size(), 1u);
    sun->transform()->SetRotation(Quat::Euler(90, 0, 0));  // from straight above: no shadow in view
    engine.Step(1.0 / 60);
    EXPECT_EQ(backend->views[0].casters.size(), 0u);
}

// A camera into a texture is drawn (before the screen's cameras, which go by depth) only while
// something drawn samples its texture; while skipped, what it would see still counts as seen.
TEST_F(RenderSceneTest, TextureCamerasDrawFirstAndOnlyWhileTheirPictureIsSampled) {
    Camera* late = MakeCamera({0, 0, -10}, {0, 0, 0});
    late->depth = 5;
    late->clearFlags = CameraClearFlags::Depth;  // keeps what the earlier camera drew
    Camera* early = MakeCamera({0, 0, -10}, {0, 0, 0});
    early->depth = -1;
    early->cullingMask = 1 << 0;
    late->cullingMask = 1 << 0;
    Camera* offscreen = MakeCamera({0, 0, -10}, {0, 0, 0});
    offscreen->depth = 10;
    offscreen->targetTexture = std::make_shared<RenderTexture>(64, 64);
    offscreen->clearFlags = CameraClearFlags::SolidColor;
    offscreen->backgroundColor = Color(1, 0, 0, 1);
    offscreen->cullingMask = 1 << 4;
    MeshRenderer* onlyInTexture = MakeBox({0, 0, 0}, std::make_shared<Material>(Shader::Lit()), "OnlyInTexture");
    onlyInTexture->gameObject()->SetLayer(4);
    auto* probe = onlyInTexture->gameObject()->AddComponent<VisibilityProbe>();

    engine.Step(1.0 / 60);
    ASSERT_EQ(backend->lastViews().size(), 2u) << "nothing samples the texture";
    EXPECT_EQ(backend->lastViews()[0].view.viewport, (PixelRect{0, 0, 540, 960}));
    EXPECT_EQ(probe->visible, 1);

    // A screen-sized picture of it, as the menu display shows the menu camera's.
    auto display = std::make_shared<Material>(Shader::MenuDisplay());
    display->SetMainTexture(offscreen->targetTexture);
    MeshRenderer* screen = MakeBox({0, 0, 0}, display, "Display");
    engine.Step(1.0 / 60);
    const auto& views = backend->lastViews();
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0].view.target, offscreen->targetTexture.get());
    EXPECT_EQ(views[1].view.viewport, (PixelRect{0, 0, 540, 960}));
    EXPECT_EQ(views[1].transparent, 1) << "the earlier screen camera draws the display";
    // The null back end leaves the clear colour in the target, so read-back works headless.
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(backend->ReadPixels(offscreen->targetTexture.get(), 0, 0, 64, 64, px));
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);

    // Revealed to nothing, the display draws nothing, and the camera behind it stops.
    display->SetFloat("_Progress", 0.0f);
    engine.Step(1.0 / 60);
    ASSERT_EQ(backend->lastViews().size(), 2u);
    EXPECT_EQ(backend->lastViews()[0].transparent, 0);
    display->SetFloat("_Progress", 0.01f);
    engine.Step(1.0 / 60);
    EXPECT_EQ(backend->lastViews().size(), 3u);
    EXPECT_EQ(probe->visible, 1);
    EXPECT_EQ(probe->invisible, 0);
    (void)screen;
}


// A camera that draws nothing, followed on the same target by one that clears colour and depth
// over all of its rectangle again, leaves no trace: it is not drawn at all.
TEST_F(RenderSceneTest, AViewThatOnlyClearsIsSkippedWhenTheNextClearsItAgain) {
    Camera* back = MakeCamera({0, 0, -10}, {0, 0, 0});
    back->depth = -1;
    back->cullingMask = 1 << 4;  // nothing on that layer
    Camera* front = MakeCamera({0, 0, -10}, {0, 0, 0});
    front->depth = 1;
    front->cullingMask = 1 << 0;
    MakeBox({0, 0, 0}, std::make_shared<Material>(Shader::Lit()), "Box");
    const struct {
        const char* setup;
        CameraClearFlags frontClears;
        Rect frontRect;
        std::size_t views;
    } cases[] = {
        {"cleared again over the whole screen", CameraClearFlags::SolidColor, Rect(0, 0, 1, 1), 1},
        {"the next keeps its colour", CameraClearFlags::Depth, Rect(0, 0, 1, 1), 2},
        {"the next covers only half", CameraClearFlags::SolidColor, Rect(0, 0, 0.5f, 1), 2},
    };
    for (const auto& c : cases) {
        front->clearFlags = c.frontClears;
        front->rect = c.frontRect;
        engine.Step(1.0 / 60);
        EXPECT_EQ(backend->lastViews().size(), c.views) << c.setup;
    }
    back->cullingMask = 1 << 0;  // now it draws the box itself
    front->clearFlags = CameraClearFlags::SolidColor;
    front->rect = Rect(0, 0, 1, 1);
    engine.Step(1.0 / 60);
    EXPECT_EQ(backend->lastViews().size(), 2u) << "a view that draws something is never skipped";
}

// The pass keeps each renderer's bounds (and its shadow's sweep) between frames: whatever moves
// or reshapes the drawn box must show in the very next frame.
TEST_F(RenderSceneTest, KeptBoundsFollowMovesMeshChangesAndReEnabling) {
    MakeCamera({0, 0, 0}, {0, 0, 0});  // looks down +z
    auto mat = std::make_shared<Material>(Shader::Unlit());
    MeshRenderer* r = MakeBox({0, 0, 10}, mat);
    GameObject* parent = engine.scene().CreateGameObject("Parent");
    auto drawn = [&] {
        engine.Step(1.0 / 60);
        return backend->views.at(0).opaque.size();
    };
    ASSERT_EQ(drawn(), 1u);

    r->transform()->SetPosition({0, 0, -10});  // behind the camera
    EXPECT_EQ(drawn(), 0u) << "moved out of view";
    r->transform()->SetPosition({0, 0, 10});
    EXPECT_EQ(drawn(), 1u) << "moved back";

    r->transform()->SetParent(parent->transform(), true);
    parent->transform()->SetPosition({0, 0, -20});
    EXPECT_EQ(drawn(), 0u) << "moved by its parent";
    parent->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(drawn(), 1u);

    r->transform()->SetPosition({40, 0, 10});  // beside the view
    EXPECT_EQ(drawn(), 0u);
    auto* filter = r->GetComponent<MeshFilter>();
    filter->SetSharedMesh(Primitives::Box({100, 1, 1}));
    EXPECT_EQ(drawn(), 1u) << "another, wider mesh reaches into view";
    filter->mesh()->SetVertices({{-0.5f, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}});
    EXPECT_EQ(drawn(), 0u) << "its own copy, made small";
    filter->mesh()->SetVertices({{-60, 0, 0}, {60, 0, 0}, {0, 0.5f, 0}});
    EXPECT_EQ(drawn(), 1u) << "the mesh it already draws, made wide in place";
    filter->mesh()->Clear();
    EXPECT_EQ(drawn(), 0u) << "emptied in place";
    filter->mesh()->SetVertices({{-60, 0, 0}, {60, 0, 0}, {0, 0.5f, 0}});
    filter->mesh()->SetTriangles({0, 1, 2});
    EXPECT_EQ(drawn(), 1u) << "filled again";
    Destroy(filter);
    EXPECT_EQ(drawn(), 1u) << "destroyed at the end of the frame";
    EXPECT_EQ(drawn(), 0u) << "without its filter";
    r->gameObject()->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box({100, 1, 1}));
    EXPECT_EQ(drawn(), 1u) << "a filter added later";

    r->transform()->SetPosition({0, 0, 10});
    EXPECT_EQ(drawn(), 1u);
    r->SetEnabled(false);
    EXPECT_EQ(drawn(), 0u);
    r->transform()->SetPosition({0, 0, -10});
    r->SetEnabled(true);
    EXPECT_EQ(drawn(), 0u) << "moved while disabled";
    r->transform()->SetPosition({0, 0, 10});
    EXPECT_EQ(drawn(), 1u);
}

TEST_F(RenderSceneTest, AKeptShadowSweepFollowsAMovedCaster) {
    MakeCamera({0, 20, 0}, {90, 0, 0});  // straight down, as above
    GameObject* sun = engine.scene().CreateGameObject("Sun");
    sun->transform()->SetRotation(Quat::Euler(45, 90, 0));  // travels down and towards +x
    sun->AddComponent<Light>()->shadows = LightShadows::Hard;
    MeshRenderer* pole = MakeBox({-12, 5, 0}, std::make_shared<Material>(Shader::Lit()));
    pole->transform()->SetLocalScale({1, 10, 1});
    engine.Step(1.0 / 60);
    ASSERT_EQ(backend->views.at(0).opaque.size(), 0u);
    EXPECT_EQ(backend->views[0].casters.size(), 1u) << "its shadow falls into view";
    pole->transform()->SetPosition({12, 5, 0});
    engine.Step(1.0 / 60);
    EXPECT_EQ(backend->views[0].casters.size(), 0u) << "its shadow now falls away from the view";
    pole->transform()->SetPosition({-12, 5, 0});
    engine.Step(1.0 / 60);
    EXPECT_EQ(backend->views[0].casters.size(), 1u);
}

// Passing over whole cells of renderers and asking only the renderers that changed must leave
// every view with the very items, in the very order, and the same renderers visible, as testing
// and asking each renderer: a field of boxes and a camera that roam at random, boxes moving a
// little or far, with their parents or alone, going and coming, changing layer or mesh, meshes
// edited in place.
TEST_F(RenderSceneTest, PassingOverCellsOutOfViewDrawsWhatTestingEveryRendererDraws) {
    std::mt19937 random(17);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    Camera* camera = MakeCamera({0, 14, 0}, {42, 0, 0});
    camera->cullingMask = ~(1 << 5);
    GameObject* sun = engine.scene().CreateGameObject("Sun");
    sun->transform()->SetRotation(Quat::Euler(50, -30, 0));
    sun->AddComponent<Light>()->shadows = LightShadows::Hard;
    auto lit = std::make_shared<Material>(Shader::Lit());
    auto glass = std::make_shared<Material>(Shader::Lit());
    glass->SetRenderQueue(Material::kQueueTransparent);
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 400; ++i) {
        MeshRenderer* r = MakeBox({uniform(-120, 120), uniform(-2, 12), uniform(-60, 260)}, i % 7 == 0 ? glass : lit);
        r->transform()->SetLocalScale({uniform(0.2f, 6), uniform(0.2f, 12), uniform(0.2f, 6)});
        if (i % 53 == 0) r->transform()->SetLocalScale({80, 1, 80});  // wider than a cell
        if (i % 11 == 0) r->shadowCastingMode = ShadowCastingMode::Off;
        if (i % 13 == 0) r->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
        if (i % 17 == 0) r->gameObject()->SetLayer(5);
        boxes.push_back(r);
    }
    auto pick = [&] { return boxes[std::uniform_int_distribution<std::size_t>(0, boxes.size() - 1)(random)]; };
    auto drawn = [&](bool quick) {
        SceneRenderer::skipCellsOutOfView = SceneRenderer::walkOnlyChanged = quick;
        engine.Step(1.0 / 60);
        SceneRenderer::skipCellsOutOfView = SceneRenderer::walkOnlyChanged = true;
        std::vector<bool> visible;
        for (MeshRenderer* r : boxes) visible.push_back(r->isVisible());
        return std::pair{backend->views.at(0), visible};
    };
    for (int frame = 0; frame < 120; ++frame) {
        SCOPED_TRACE(frame);
        camera->transform()->SetPosition({uniform(-60, 60), uniform(2, 30), uniform(-40, 220)});
        camera->transform()->SetRotation(Quat::Euler(uniform(-10, 90), uniform(-180, 180), 0));
        if (frame % 10 == 0) sun->transform()->SetRotation(Quat::Euler(uniform(20, 90), uniform(-180, 180), 0));
        for (int k = 0; k < 8; ++k) {
            Transform* t = pick()->transform();
            t->SetPosition(t->position() + Vector3(uniform(-1, 1), 0, uniform(-1, 1)));  // within its cell, mostly
        }
        pick()->transform()->SetPosition({uniform(-120, 120), uniform(-2, 12), uniform(-60, 260)});
        MeshRenderer* toggled = pick();
        toggled->SetEnabled(!toggled->enabled());
        if (frame % 5 == 0) pick()->gameObject()->SetLayer(frame % 10 == 0 ? 5 : 0);
        if (frame % 7 == 0) pick()->GetComponent<MeshFilter>()->SetSharedMesh(Primitives::Box({uniform(1, 40), 1, 1}));
        if (frame % 3 == 0) {  // edited in place: its own copy the first time, that same mesh later
            const float w = uniform(0.5f, 30);
            pick()->GetComponent<MeshFilter>()->mesh()->SetVertices({{-w, 0, -1}, {w, 0, 1}, {0, 3, 0}});
        }
        if (frame % 11 == 0) box->SetVertices(std::vector<Vector3>(box->vertices().size(), Vector3(uniform(-1, 1))));
        if (frame % 4 == 0) {
            Transform* child = pick()->transform();
            child->SetParent(frame % 8 == 0 ? nullptr : pick()->transform(), frame % 12 != 0);
            if (child->parent()) child->parent()->SetPosition({uniform(-120, 120), uniform(-2, 12), uniform(-60, 260)});
        }
        const auto [fast, fastVisible] = drawn(true);
        const auto [every, everyVisible] = drawn(false);
        EXPECT_EQ(fast.opaqueOrder, every.opaqueOrder);
        EXPECT_EQ(fast.transparentOrder, every.transparentOrder);
        EXPECT_EQ(fast.casterOrder, every.casterOrder);
        EXPECT_EQ(fastVisible, everyVisible);
    }
    EXPECT_GT(CullCells::Shared().cellCount(), 50u);
}

// The frustum tests four planes at a time: every answer must be the one that testing the planes
// one by one gives, for boxes inside, outside, on a plane, flat, and with NaN or infinities; a box
// surely outside holds no box in view.
TEST(FrustumTest, TestingPlanesTogetherAnswersAsTestingThemOneByOne) {
    struct Plane {
        Vector3 n;
        float w;
        float Value(const Bounds& b) const {
            const float r = b.extents.x * std::fabs(n.x) + b.extents.y * std::fabs(n.y) + b.extents.z * std::fabs(n.z);
            return n.x * b.center.x + n.y * b.center.y + n.z * b.center.z + w + r;
        }
        // What the sums above may round by is far below this share of it.
        float Size(const Bounds& b) const {
            const float r = b.extents.x * std::fabs(n.x) + b.extents.y * std::fabs(n.y) + b.extents.z * std::fabs(n.z);
            return std::fabs(n.x * b.center.x) + std::fabs(n.y * b.center.y) + std::fabs(n.z * b.center.z) + std::fabs(w) + r;
        }
    };
    std::mt19937 random(23);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const float odd[] = {0.0f, -0.0f, 1e-30f, 1e30f, INFINITY, -INFINITY, NAN};
    int in = 0, out = 0, surelyOutside = 0;
    for (int view = 0; view < 60; ++view) {
        const Vector3 eye(uniform(-50, 50), uniform(0, 40), uniform(-50, 50));
        const Matrix4 look = glm::lookAt(eye, eye + Vector3(uniform(-1, 1), uniform(-1, 0.2f), uniform(-1, 1)), Vector3(0, 1, 0));
        const Matrix4 projection = view % 3 == 0 ? glm::ortho(-20.0f, 20.0f, -30.0f, 30.0f, 0.1f, 200.0f)
                                                 : glm::perspective(glm::radians(uniform(20, 100)), uniform(0.4f, 2), 0.3f, 300.0f);
        const Matrix4 m = projection * look;
        const glm::mat4 t = glm::transpose(m);
        const Vector4 rows[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        std::vector<Plane> planes;
        for (const Vector4& q : rows) planes.push_back({Vector3(q), q.w});
        const SceneRenderer::Frustum frustum(m);
        for (int k = 0; k < 400; ++k) {
            Bounds b(eye + Vector3(uniform(-150, 150), uniform(-60, 60), uniform(-150, 150)),
                     Vector3(uniform(0, 20), uniform(0, 20), uniform(0, 20)));
            if (k % 3 == 0) {  // touching a plane: the box's nearest corner put on it, or a hair off
                const Plane& p = planes[random() % 6];
                b.center -= p.n * ((p.Value(b) + uniform(-1e-5f, 1e-5f)) / glm::dot(p.n, p.n));
            }
            if (k % 37 == 0) b.extents[random() % 3] = 0.0f;
            if (k % 41 == 0) (random() % 2 ? b.center : b.extents)[random() % 3] = odd[random() % 7];
            bool expected = true;
            for (const Plane& p : planes) expected = expected && !(p.Value(b) < 0.0f);
            ASSERT_EQ(frustum.Intersects(b), expected) << "view " << view << ", box " << k;
            (expected ? in : out)++;
            bool surelyOut = false;
            for (const Plane& p : planes) surelyOut = surelyOut || p.Value(b) < -1e-4f * p.Size(b);
            ASSERT_EQ(frustum.SurelyOutside(b), surelyOut) << "view " << view << ", box " << k;
            surelyOutside += surelyOut;
            for (int i = 0; i < 4 && surelyOut && k % 41 != 0; ++i) {  // nothing inside a finite one is in view
                const Vector3 e(uniform(0, 1) * b.extents.x, uniform(0, 1) * b.extents.y, uniform(0, 1) * b.extents.z);
                const Vector3 room = b.extents - e;
                const Bounds inner(b.center + Vector3(uniform(-1, 1) * room.x, uniform(-1, 1) * room.y, uniform(-1, 1) * room.z), e);
                ASSERT_FALSE(frustum.Intersects(inner)) << "view " << view << ", box " << k;
            }
        }
    }
    EXPECT_GT(in, 2000);
    EXPECT_GT(out, 2000);
    EXPECT_GT(surelyOutside, 1500);
    EXPECT_LT(surelyOutside, out);
}

// Sorting through keys must give the permutation that sorting the items themselves gives, ties
// (hook items at one depth share one order) and odd depths included.
TEST(DrawOrderTest, SortingThroughKeysMakesTheSamePermutationAsSortingTheItems) {
    std::mt19937 random(5);
    auto opaqueOrder = [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.viewDepth != b.viewDepth) return a.viewDepth < b.viewDepth;
        return a.order < b.order;
    };
    auto transparentOrder = [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue < Material::kQueueOverlay && a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;
        return a.order < b.order;
    };
    // Zeros of both signs, infinities, the smallest numbers; NaN only in lists short enough for
    // the library's sort to stay in bounds with a comparison that is then no order.
    const float odd[] = {0.0f, -0.0f, INFINITY, -INFINITY, 1e-45f, -1e-45f, -1e30f, NAN};
    for (int round = 0; round < 300; ++round) {
        std::vector<DrawItem> items(std::uniform_int_distribution<int>(0, round % 3 == 0 ? 16 : 120)(random));
        for (std::size_t i = 0; i < items.size(); ++i) {
            DrawItem& item = items[i];
            item.subMesh = static_cast<int>(i);  // tells the items apart
            const int queues[] = {2000, 2450, 3000, Material::kQueueOverlay, Material::kQueueOverlay + 10};
            item.queue = queues[random() % 5];
            item.viewDepth = static_cast<float>(random() % 6) - 2.5f;
            if (random() % 4 == 0) item.viewDepth = odd[random() % (items.size() <= 16 ? 8 : 7)];
            item.order = random() % 3 == 0 ? ~std::uint64_t{0} : random() % 40;
        }
        const bool nan = std::any_of(items.begin(), items.end(), [](const DrawItem& i) { return std::isnan(i.viewDepth); });
        for (bool transparent : {false, true}) {
            if (transparent && nan) continue;  // no order then: a stable sort has answers of its own
            std::vector<DrawItem> expected = items, sorted = items;
            if (transparent)
                std::stable_sort(expected.begin(), expected.end(), transparentOrder);
            else
                std::sort(expected.begin(), expected.end(), opaqueOrder);
            SceneRenderer::SortItems(sorted, transparent);
            ASSERT_EQ(sorted.size(), expected.size());
            for (std::size_t i = 0; i < sorted.size(); ++i)
                ASSERT_EQ(sorted[i].subMesh, expected[i].subMesh) << "round " << round << ", place " << i;
        }
    }
}

}  // namespace
