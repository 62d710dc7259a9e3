#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "game/run/ColliderActivatorForStartingObject.h"
#include "game/run/GameSessionManager.h"
#include "game/run/PlayerShadowColliderToggle.h"
#include "game/run/ShadowTrigger.h"
#include "tests/game/run/RunTestScene.h"
#include "tests/support/LogCapture.h"

using namespace game;
using engine::Vector3;

namespace {

constexpr int kShadowLayer = 21;
constexpr int kOtherLayer = 22;

// A small world with physics and the renderer's visibility tests, frames of 1/60 s.
class SmallWorld {
public:
    SmallWorld() {
        engine.AddSystem<engine::PhysicsWorld>();
        engine.AddSystem<engine::RenderSystem>();
        engine::Physics::ResetSettings();
        engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
        engine::Time::SetTimeScale(1.0f);
    }
    ~SmallWorld() {
        engine::Physics::ResetSettings();
        engine::Time::SetTimeScale(1.0f);
    }
    engine::Scene& scene() { return engine.scene(); }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }

    engine::MeshRenderer* Drawn(const char* name, const Vector3& at) {
        engine::GameObject* go = scene().CreateGameObject(name);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Box());
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Lit()));
        return r;
    }

    // The player's proximity box: a kinematic trigger box on a layer, maybe tagged "Player".
    engine::BoxCollider* ProximityBox(const Vector3& at, int layer, bool tagged) {
        engine::GameObject* go = scene().CreateGameObject("Proximity");
        go->transform()->SetPosition(at);
        go->SetLayer(layer);
        if (tagged) go->SetTag("Player");
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(Vector3(4.0f));
        return box;
    }

    engine::Engine engine;
};

// A zone of 10 units at the origin switching two renderers and a collider (the lists hold an
// empty entry each, which is skipped); everything starts off.
struct Zone {
    ShadowTrigger* trigger;
    engine::MeshRenderer* a;
    engine::MeshRenderer* b;
    engine::BoxCollider* wall;
};

Zone MakeZone(SmallWorld& w) {
    engine::GameObject* go = w.scene().CreateGameObject("Zone");
    go->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10.0f));
    auto* trigger = go->AddComponent<ShadowTrigger>();
    Zone z{trigger, w.Drawn("PartA", {50, 0, 0}), w.Drawn("PartB", {60, 0, 0}), nullptr};
    z.wall = w.scene().CreateGameObject("Wall")->AddComponent<engine::BoxCollider>();
    z.wall->transform()->SetPosition(Vector3(70, 0, 0));
    trigger->renderers = {z.a, nullptr, z.b};
    trigger->colliders = {nullptr, z.wall};
    trigger->shadowLayerMask = engine::LayerMask(1 << kShadowLayer);
    z.a->SetEnabled(false);
    z.b->SetEnabled(false);
    z.wall->SetEnabled(false);
    return z;
}

bool GroupOn(const Zone& z) { return z.a->enabled() && z.b->enabled() && z.wall->enabled(); }
bool GroupOff(const Zone& z) { return !z.a->enabled() && !z.b->enabled() && !z.wall->enabled(); }

TEST(ShadowTriggerTest, ZoneBoxIsMadeATrigger) {
    SmallWorld w;
    Zone z = MakeZone(w);
    EXPECT_TRUE(z.trigger->GetComponent<engine::BoxCollider>()->isTrigger());
}

struct PlayerCase {
    int layer;
    bool tagged;
    bool switches;
};

class ShadowTriggerPlayerTest : public ::testing::TestWithParam<PlayerCase> {};

// Only a collider on a layer of the mask and tagged "Player" switches the group; on its way out
// the same test holds.
TEST_P(ShadowTriggerPlayerTest, EnterSwitchesOnAndExitSwitchesOff) {
    const PlayerCase c = GetParam();
    SmallWorld w;
    Zone z = MakeZone(w);
    engine::BoxCollider* player = w.ProximityBox({-30, 0, 0}, c.layer, c.tagged);
    w.Frame(2);
    ASSERT_TRUE(GroupOff(z));
    player->transform()->SetPosition(Vector3(0.0f));
    w.Frame(2);
    EXPECT_EQ(GroupOn(z), c.switches);
    // Switched on from outside, a stranger leaving does not switch it off.
    if (!c.switches) {
        EXPECT_TRUE(GroupOff(z));
        z.a->SetEnabled(true);
        z.b->SetEnabled(true);
        z.wall->SetEnabled(true);
    }
    player->transform()->SetPosition(Vector3(-30, 0, 0));
    w.Frame(2);
    if (c.switches) EXPECT_TRUE(GroupOff(z));
    else EXPECT_TRUE(GroupOn(z));
}

INSTANTIATE_TEST_SUITE_P(Players, ShadowTriggerPlayerTest,
                         ::testing::Values(PlayerCase{kShadowLayer, true, true}, PlayerCase{kOtherLayer, true, false},
                                           PlayerCase{kShadowLayer, false, false}));

// Enter and exit are not counted: the first of two player boxes to leave switches the group off.
TEST(ShadowTriggerTest, FirstOfTwoPlayersToLeaveSwitchesOff) {
    SmallWorld w;
    Zone z = MakeZone(w);
    engine::BoxCollider* one = w.ProximityBox({0, 0, 2}, kShadowLayer, true);
    engine::BoxCollider* two = w.ProximityBox({0, 0, -2}, kShadowLayer, true);
    w.Frame(2);
    ASSERT_TRUE(GroupOn(z));
    one->transform()->SetPosition(Vector3(-30, 0, 0));
    w.Frame(2);
    EXPECT_TRUE(GroupOff(z)) << "the other box is still inside";
    EXPECT_TRUE(two->bounds().Intersects(z.trigger->GetComponent<engine::BoxCollider>()->bounds()));
}

// The proximity box is shrunk to nothing at creation and reaches no zone until it is restored;
// shrinking it again leaves the zone.
TEST(PlayerShadowColliderToggleTest, ZeroBoxReachesNoZoneUntilRestored) {
    SmallWorld w;
    Zone z = MakeZone(w);
    engine::BoxCollider* box = w.ProximityBox({0, 0, 0}, kShadowLayer, true);
    box->SetCenter(Vector3(0, 1, 0));
    box->SetSize(Vector3(3, 4, 5));
    auto* toggle = box->gameObject()->AddComponent<PlayerShadowColliderToggle>();
    EXPECT_EQ(box->size(), Vector3(0.0f));
    EXPECT_EQ(box->center(), Vector3(0.0f));
    EXPECT_EQ(toggle->originalSize, Vector3(3, 4, 5));
    EXPECT_EQ(toggle->originalCenter, Vector3(0, 1, 0));
    w.Frame(3);
    EXPECT_TRUE(GroupOff(z));
    toggle->RestoreCollider();
    EXPECT_EQ(box->size(), Vector3(3, 4, 5));
    EXPECT_EQ(box->center(), Vector3(0, 1, 0));
    w.Frame(2);
    EXPECT_TRUE(GroupOn(z));
    toggle->DisableCollider();
    w.Frame(2);
    EXPECT_TRUE(GroupOff(z));
}

// A starting object: a drawn mesh with a mesh collider in front of a camera.
struct Start {
    engine::GameObject* object;
    engine::MeshCollider* collider;
};

Start MakeStartingObject(SmallWorld& w, bool withCollider) {
    engine::GameObject* cam = w.scene().CreateGameObject("Camera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition(Vector3(0, 0, -10));
    engine::MeshRenderer* r = w.Drawn("StartingObject", {0, 0, 0});
    engine::MeshCollider* mc = nullptr;
    if (withCollider) {
        mc = r->gameObject()->AddComponent<engine::MeshCollider>();
        mc->SetMesh(engine::Primitives::Box()->vertices());
    }
    r->gameObject()->AddComponent<ColliderActivatorForStartingObject>();
    return {r->gameObject(), mc};
}

// Off for the first 4 s of scaled time; a pause holds that back.
TEST(ColliderActivatorTest, MeshColliderComesOnAfterFourScaledSeconds) {
    SmallWorld w;
    Start s = MakeStartingObject(w, true);
    w.Frame();
    EXPECT_FALSE(s.collider->enabled());
    w.Frame(2 * 60);
    engine::Time::SetTimeScale(0.0f);
    w.Frame(3 * 60);
    engine::Time::SetTimeScale(1.0f);
    w.Frame(2 * 60 - 6);
    EXPECT_FALSE(s.collider->enabled()) << "the paused seconds do not count";
    w.Frame(12);
    EXPECT_TRUE(s.collider->enabled());
    EXPECT_TRUE(s.object->activeSelf()) << "still seen by the camera";
}

// Hidden once no camera sees it; without a mesh collider one line is logged and it still hides.
TEST(ColliderActivatorTest, HidesWhenNoCameraSeesItAndLogsAMissingCollider) {
    testsupport::LogCapture log;
    SmallWorld w;
    Start s = MakeStartingObject(w, false);
    w.Frame(2);
    EXPECT_TRUE(log.Contains("[ColliderActivatorForStartingObject] MeshCollider not found on StartingObject"));
    ASSERT_TRUE(s.object->activeSelf());
    s.object->transform()->SetPosition(Vector3(0, 0, -50));  // behind the camera
    w.Frame(2);
    EXPECT_FALSE(s.object->activeSelf());
}

// On the game scene: the proximity box has no size in the menu, its authored size from 0.4 s
// after the start button, and none again once the way back to the menu has faded in. The
// starting object's collider comes on after 4 s; hidden during the run (the follow camera still
// sees it at 4 s, so the callback is raised by hand here; FieldZonesTest lets a run hide it),
// play-again shows it again.
TEST(ProximityOnTheGameScene, BoxFollowsTheRunAndTheStartingObjectComesBack) {
    RunTestScene s;
    auto* box = s.Find("PlayerRig")->GetComponent<engine::BoxCollider>();
    engine::GameObject* start = s.session().startingObject.get();
    ASSERT_NE(start, nullptr);
    auto* startCollider = start->GetComponent<engine::MeshCollider>();
    ASSERT_NE(startCollider, nullptr);
    EXPECT_FALSE(startCollider->enabled()) << "off for the first seconds";
    EXPECT_EQ(box->size(), Vector3(0.0f));

    s.PressStart();
    const double t0 = s.Now();
    s.RunUntil(t0, 0.38);
    EXPECT_EQ(box->size(), Vector3(0.0f));
    s.RunUntil(t0, 0.42);
    EXPECT_EQ(box->size(), Vector3(30, 4, 40));
    EXPECT_EQ(box->center(), Vector3(0, 1, 0));

    s.RunUntil(0.0, 3.9);
    EXPECT_FALSE(startCollider->enabled());
    s.RunUntil(0.0, 4.1);
    EXPECT_TRUE(startCollider->enabled()) << "4 s after the scene started";
    start->GetComponent<ColliderActivatorForStartingObject>()->OnBecameInvisible();
    EXPECT_FALSE(start->activeSelf());

    ASSERT_TRUE(s.EndRunOnObstacle());
    s.Run(4.1);
    engine::Button* again = s.ButtonNamed("GamePlayAgainButton");
    if (!again->gameObject()->activeInHierarchy()) again = s.ButtonNamed("ButtonOnPlayAgainClicked");
    again->onClick.Invoke();
    const double p0 = s.Now();
    s.RunUntil(p0, 0.45);
    EXPECT_EQ(box->size(), Vector3(30, 4, 40)) << "kept while the menu fades in";
    s.RunUntil(p0, 0.55);
    EXPECT_EQ(box->size(), Vector3(0.0f));
    EXPECT_EQ(box->center(), Vector3(0.0f));
    s.RunUntil(p0, 0.95);
    EXPECT_FALSE(start->activeSelf());
    s.RunUntil(p0, 1.05);
    EXPECT_TRUE(start->activeSelf()) << "play-again shows it again";
}

}  // namespace
