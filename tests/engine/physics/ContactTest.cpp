// Trigger and collision callbacks: which pairs report, and in which step enter and exit come.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestScene.h"

namespace {

using namespace physicstest;
using engine::Vector3;

// The shape kinds a moving collider can have, each half a unit wide along x.
enum class Shape { Box, Sphere, Capsule, Mesh };

std::vector<Vector3> CubeCorners() {
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    v.emplace_back(0.1f, 0.2f, 0.0f);  // an inner point the hull drops
    return v;
}

engine::Collider* AddShape(engine::GameObject* go, Shape shape) {
    switch (shape) {
        case Shape::Box: return go->AddComponent<engine::BoxCollider>();
        case Shape::Sphere: return go->AddComponent<engine::SphereCollider>();
        case Shape::Capsule: return go->AddComponent<engine::CapsuleCollider>();
        case Shape::Mesh: {
            auto* mesh = go->AddComponent<engine::MeshCollider>();
            mesh->SetMesh(CubeCorners());
            return mesh;
        }
    }
    return nullptr;
}

class KinematicIntoStatic : public ::testing::TestWithParam<Shape> {};

// The mover starts at x = -3 and is placed at -3 + 0.3 k before step k; it overlaps the unit box
// at the origin from k = 7 (x = -0.9) to k = 13 (x = 0.9) and is clear again at k = 14.
TEST_P(KinematicIntoStatic, RaisesEnterAndExitExactlyOnceOnTheRightSteps) {
    PhysicsScene s;
    engine::BoxCollider* wall = s.Box("Wall", {0, 0, 0});
    auto* wallLog = wall->gameObject()->AddComponent<Recorder>();
    engine::GameObject* mover = s.Object("Mover", {-3, 0, 0});
    AddShape(mover, GetParam());
    engine::Rigidbody* body = s.Kinematic(mover);
    auto* moverLog = mover->AddComponent<Recorder>();

    for (int k = 1; k <= 20; ++k) {
        mover->transform()->SetPosition({-3.0f + 0.3f * k, 0, 0});
        s.Step();
    }

    for (Recorder* log : {wallLog, moverLog}) {
        EXPECT_EQ(log->Steps("CollisionEnter"), std::vector<std::int64_t>{7});
        EXPECT_EQ(log->Steps("CollisionExit"), std::vector<std::int64_t>{14});
        EXPECT_EQ(log->Count("CollisionStay"), 6);
        EXPECT_EQ(log->Count("TriggerEnter"), 0);
    }
    // Contacts are seen from the receiver: the mover is pushed back along -x, the wall along +x.
    const Callback* moverEnter = moverLog->First("CollisionEnter");
    ASSERT_NE(moverEnter, nullptr);
    EXPECT_GT(moverEnter->contacts, 0);
    EXPECT_LT(moverEnter->normal.x, -0.7f);
    EXPECT_EQ(moverEnter->otherBody, nullptr);
    EXPECT_EQ(moverEnter->otherTransform, wall->transform());
    const Callback* wallEnter = wallLog->First("CollisionEnter");
    const Callback* wallExit = wallLog->First("CollisionExit");
    ASSERT_NE(wallEnter, nullptr);
    ASSERT_NE(wallExit, nullptr);
    EXPECT_GT(wallEnter->normal.x, 0.7f);
    EXPECT_EQ(wallEnter->otherBody, body);
    EXPECT_EQ(wallExit->contacts, 0);
}

INSTANTIATE_TEST_SUITE_P(PhysicsShapes, KinematicIntoStatic,
                         ::testing::Values(Shape::Box, Shape::Sphere, Shape::Capsule, Shape::Mesh));

struct SweepCase {
    const char* name;
    bool zoneTrigger;     // the zone at the origin
    bool moverTrigger;    // the swept collider
    bool moverHasBody;    // kinematic body on the swept collider
    const char* enter;    // expected callback kind, or nullptr for none
    const char* exit;
};

class Sweep : public ::testing::TestWithParam<SweepCase> {};

// A sphere of radius 0.5 swept along x by 0.2 per step through a zone sphere of radius 1: they
// overlap from k = 8 (x = -1.4) to k = 22 (x = 1.4).
TEST_P(Sweep, ReportsOnlyWhenOneSideHasABody) {
    const SweepCase& c = GetParam();
    PhysicsScene s;
    engine::GameObject* zone = s.Object("Zone", {0, 0, 0});
    auto* zoneShape = zone->AddComponent<engine::SphereCollider>();
    zoneShape->SetRadius(1.0f);
    zoneShape->SetIsTrigger(c.zoneTrigger);
    auto* zoneLog = zone->AddComponent<Recorder>();
    engine::GameObject* mover = s.Object("Mover", {-3, 0, 0});
    mover->AddComponent<engine::SphereCollider>()->SetIsTrigger(c.moverTrigger);
    if (c.moverHasBody) s.Kinematic(mover);
    auto* moverLog = mover->AddComponent<Recorder>();

    for (int k = 1; k <= 30; ++k) {
        mover->transform()->SetPosition({-3.0f + 0.2f * k, 0, 0});
        s.Step();
    }

    for (Recorder* log : {zoneLog, moverLog}) {
        if (!c.enter) {
            EXPECT_TRUE(log->calls.empty()) << log->calls.front().kind;
            continue;
        }
        EXPECT_EQ(log->Steps(c.enter), std::vector<std::int64_t>{8});
        EXPECT_EQ(log->Steps(c.exit), std::vector<std::int64_t>{23});
        EXPECT_EQ(log->calls.size(), 2u + 14u);  // enter, 14 stays, exit
    }
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsPairs, Sweep,
    ::testing::Values(SweepCase{"StaticTriggerKinematicSolid", true, false, true, "TriggerEnter", "TriggerExit"},
                      SweepCase{"StaticSolidKinematicTrigger", false, true, true, "TriggerEnter", "TriggerExit"},
                      SweepCase{"TwoTriggers", true, true, true, "TriggerEnter", "TriggerExit"},
                      SweepCase{"TwoStaticOneTrigger", true, false, false, nullptr, nullptr},
                      SweepCase{"TwoStaticSolids", false, false, false, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

// The player's proximity box: zeroed while the menu shows, given back its size for a run.
TEST(PhysicsContacts, BoxResizedToZeroExitsThenStaysSilentUntilRestored) {
    PhysicsScene s;
    auto [zone, zoneLog, proximity] = s.PlayerInZone(4.0f);
    s.Step(3);
    ASSERT_EQ(zoneLog->Steps("TriggerEnter"), std::vector<std::int64_t>{1});

    proximity->SetCenter(Vector3(0.0f));
    proximity->SetSize(Vector3(0.0f));
    s.Step();
    EXPECT_EQ(zoneLog->Steps("TriggerExit"), std::vector<std::int64_t>{4});
    const std::size_t afterExit = zoneLog->calls.size();
    s.Step(5);
    EXPECT_EQ(zoneLog->calls.size(), afterExit) << "a box of size zero touches nothing";
    EXPECT_EQ(s.world.touchingPairCount(), 0);
    EXPECT_EQ(proximity->bounds().size(), Vector3(0.0f));

    proximity->SetSize(Vector3(1.0f));
    s.Step();
    EXPECT_EQ(zoneLog->Steps("TriggerEnter"), (std::vector<std::int64_t>{1, 10}));
}

TEST(PhysicsContacts, MovingAStaticTriggerAwayRaisesExitInThatStep) {
    PhysicsScene s;
    auto [zone, zoneLog, player] = s.PlayerInZone(2.0f);
    s.Step(2);
    zone->transform()->SetPosition({10, 0, 0});
    s.Step();
    EXPECT_EQ(zoneLog->Steps("TriggerExit"), std::vector<std::int64_t>{3});
    zone->transform()->SetPosition({0, 0, 0});
    s.Step();
    EXPECT_EQ(zoneLog->Steps("TriggerEnter"), (std::vector<std::int64_t>{1, 4}));
}

TEST(PhysicsContacts, LayersSwitchedOffInTheMatrixNeverReport) {
    PhysicsScene s;
    engine::LayerMask::SetLayerName(8, "Player");
    engine::LayerMask::SetLayerName(9, "Pickup");
    engine::LayerMask::SetLayerName(10, "Obstacle");
    engine::Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(9, 8));

    engine::BoxCollider* pickup = s.Box("Pickup", {0, 0, 0}, Vector3(1.0f), true);
    pickup->gameObject()->SetLayer(9);
    auto* pickupLog = pickup->gameObject()->AddComponent<Recorder>();
    engine::BoxCollider* rock = s.Box("Rock", {0, 0, 3});
    rock->gameObject()->SetLayer(9);
    auto* rockLog = rock->gameObject()->AddComponent<Recorder>();
    engine::BoxCollider* post = s.Box("Post", {0, 0, 6});
    post->gameObject()->SetLayer(10);
    auto* postLog = post->gameObject()->AddComponent<Recorder>();

    engine::BoxCollider* player = s.Box("Player", {0, 0, -3});
    player->gameObject()->SetLayer(8);
    s.Kinematic(player->gameObject());
    for (int k = 1; k <= 50; ++k) {
        player->transform()->SetPosition({0, 0, -3.0f + 0.25f * k});
        s.Step();
    }
    EXPECT_TRUE(pickupLog->calls.empty());
    EXPECT_TRUE(rockLog->calls.empty());
    EXPECT_EQ(postLog->Count("CollisionEnter"), 1) << "the control layer still collides";
}

// A dynamic body with colliders on two layers: the matrix filters each collider, not the body.
TEST(PhysicsContacts, EachColliderOfABodyIsFilteredByItsOwnLayer) {
    PhysicsScene s;
    engine::Physics::IgnoreLayerCollision(9, 10);
    engine::GameObject* cart = s.Object("Cart", {0, 0, 0});
    cart->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto* cartLog = cart->AddComponent<Recorder>();
    engine::GameObject* left = s.Object("Left", {-1, 0, 0}, cart->transform());
    left->SetLayer(8);
    left->AddComponent<engine::BoxCollider>();
    auto* leftLog = left->AddComponent<Recorder>();
    engine::GameObject* right = s.Object("Right", {1, 0, 0}, cart->transform());
    right->SetLayer(9);
    right->AddComponent<engine::BoxCollider>();
    auto* rightLog = right->AddComponent<Recorder>();
    engine::BoxCollider* zone = s.Box("Zone", {0, 0, 0}, {4, 1, 1}, true);
    zone->gameObject()->SetLayer(10);
    auto* zoneLog = zone->gameObject()->AddComponent<Recorder>();

    s.Step(2);
    ASSERT_EQ(zoneLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneLog->First("TriggerEnter")->other, "Left");
    EXPECT_EQ(leftLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(rightLog->Count("TriggerEnter"), 0);
    EXPECT_EQ(cartLog->Count("TriggerEnter"), 1) << "the body's object hears its left collider only";
}

// Ignoring a pair of layers, or moving an object onto an ignored layer, ends its contacts with an
// exit in the next step; the way back enters again.
TEST(PhysicsContacts, RefilteringWhileTouchingExitsAndEntersAgain) {
    PhysicsScene s;
    auto [zone, zoneLog, player] = s.PlayerInZone(2.0f);
    s.Step();
    ASSERT_EQ(zoneLog->Count("TriggerEnter"), 1);

    engine::Physics::IgnoreLayerCollision(0, 0);
    s.Step();
    EXPECT_EQ(zoneLog->Steps("TriggerExit"), std::vector<std::int64_t>{2});
    engine::Physics::IgnoreLayerCollision(0, 0, false);
    s.Step();
    EXPECT_EQ(zoneLog->Steps("TriggerEnter"), (std::vector<std::int64_t>{1, 3}));

    engine::Physics::IgnoreLayerCollision(0, 12);
    player->gameObject()->SetLayer(12);
    s.Step();
    EXPECT_EQ(zoneLog->Steps("TriggerExit"), (std::vector<std::int64_t>{2, 4}));
    s.Step(3);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 2);
}

struct Toggle {
    const char* name;
    std::function<void(engine::GameObject* pickup, engine::GameObject* player, bool on)> set;
};

class InsideTrigger : public ::testing::TestWithParam<Toggle> {};

// Switching either side off inside a trigger raises no exit on either side; switching it on again
// inside enters once more.
TEST_P(InsideTrigger, SwitchedOffRaisesNoExitAndSwitchedOnEntersAgain) {
    PhysicsScene s;
    engine::BoxCollider* pickup = s.Box("Pickup", {0, 0, 0}, Vector3(2.0f), true);
    auto* pickupLog = pickup->gameObject()->AddComponent<Recorder>();
    engine::GameObject* rig = s.Object("Rig", {0, 0, 0});
    s.Kinematic(rig);
    auto* rigLog = rig->AddComponent<Recorder>();
    engine::GameObject* egg = s.Object("Egg", {0, 0, 0}, rig->transform());
    egg->AddComponent<engine::SphereCollider>();
    auto* eggLog = egg->AddComponent<Recorder>();

    s.Step(2);
    ASSERT_EQ(pickupLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(eggLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(rigLog->Count("TriggerEnter"), 1) << "the rigid body's object hears its colliders";

    GetParam().set(pickup->gameObject(), egg, false);
    s.Step(3);
    GetParam().set(pickup->gameObject(), egg, true);
    s.Step(2);

    for (Recorder* log : {pickupLog, eggLog, rigLog}) {
        EXPECT_EQ(log->Count("TriggerExit"), 0);
        EXPECT_EQ(log->Steps("TriggerEnter"), (std::vector<std::int64_t>{1, 6}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsToggles, InsideTrigger,
    ::testing::Values(
        Toggle{"PickupDeactivated", [](engine::GameObject* p, engine::GameObject*, bool on) { p->SetActive(on); }},
        Toggle{"PlayerDeactivated", [](engine::GameObject*, engine::GameObject* e, bool on) { e->SetActive(on); }},
        Toggle{"TriggerDisabled",
               [](engine::GameObject* p, engine::GameObject*, bool on) {
                   p->GetComponent<engine::Collider>()->SetEnabled(on);
               }}),
    [](const ::testing::TestParamInfo<Toggle>& info) { return std::string(info.param.name); });

// A pick-up that collects itself: the first enter deactivates it.
class SelfCollecting : public engine::Component {
public:
    int scored = 0;
    void OnTriggerEnter(engine::Collider& other) override {
        if (!other.CompareTag("Player")) return;
        ++scored;
        gameObject()->SetActive(false);
    }
};

TEST(PhysicsContacts, APickUpTouchedByTwoPlayerCollidersInOneStepScoresOnce) {
    PhysicsScene s;
    engine::GameObject* rig = s.Object("Rig", {-3, 0, 0});
    s.Kinematic(rig);
    engine::GameObject* egg = s.Object("Egg", {0, 0, 0}, rig->transform());
    egg->SetTag("Player");
    egg->AddComponent<engine::SphereCollider>();
    engine::GameObject* proximity = s.Object("Proximity", {0, 0, 0}, rig->transform());
    proximity->SetTag("Player");
    proximity->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1.2f));
    auto* eggLog = egg->AddComponent<Recorder>();
    auto* rigLog = rig->AddComponent<Recorder>();

    engine::BoxCollider* pickup = s.Box("Pickup", {0, 0, 0}, Vector3(0.5f), true);
    auto* collect = pickup->gameObject()->AddComponent<SelfCollecting>();
    auto* pickupLog = pickup->gameObject()->AddComponent<Recorder>();
    s.Step();
    rig->transform()->SetPosition({0, 0, 0});  // both player colliders land on it in one step
    s.Step(3);

    EXPECT_EQ(collect->scored, 1);
    EXPECT_FALSE(pickup->gameObject()->activeSelf());
    EXPECT_EQ(pickupLog->Count("TriggerEnter"), 0) << "callbacks after the deactivation are dropped";
    // The egg's side of the first pair comes before the pick-up's (pairs go in creation order).
    EXPECT_EQ(eggLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(eggLog->Count("TriggerExit"), 0);
    EXPECT_EQ(rigLog->Count("TriggerEnter"), 1) << "the proximity box's pair with the gone pick-up is dropped";
    EXPECT_EQ(s.world.touchingPairCount(), 0);
}

// Whether a collider has a body is decided again when a body comes or goes, or the collider moves
// under another parent.
TEST(PhysicsContacts, BodiesAddedRemovedOrReachedByReparentingChangeWhatReports) {
    PhysicsScene s;
    engine::BoxCollider* zone = s.Box("Zone", {0, 0, 0}, Vector3(3.0f), true);
    auto* zoneLog = zone->gameObject()->AddComponent<Recorder>();
    engine::BoxCollider* crate = s.Box("Crate", {0, 0, 0});
    s.Step();
    EXPECT_TRUE(zoneLog->calls.empty()) << "two static colliders";

    engine::Rigidbody* body = s.Kinematic(crate->gameObject());
    s.Step();
    EXPECT_EQ(zoneLog->Steps("TriggerEnter"), std::vector<std::int64_t>{2});
    EXPECT_EQ(crate->attachedRigidbody(), body);
    engine::Destroy(body);
    s.Step(2);
    EXPECT_EQ(zoneLog->Steps("TriggerExit"), std::vector<std::int64_t>{4}) << "static again";
    EXPECT_EQ(crate->attachedRigidbody(), nullptr);

    engine::GameObject* rig = s.Object("Rig", {0, 0, 0});
    s.Kinematic(rig);
    crate->transform()->SetParent(rig->transform());
    s.Step();
    EXPECT_EQ(zoneLog->Steps("TriggerEnter"), (std::vector<std::int64_t>{2, 5}));
    ASSERT_NE(crate->attachedRigidbody(), nullptr);
    EXPECT_EQ(crate->attachedRigidbody()->gameObject(), rig);
}

TEST(PhysicsContacts, AMeshReplacedWhileItsObjectScalesTakesTheNewHull) {
    PhysicsScene s;
    engine::BoxCollider* zone = s.Box("Zone", {0, 0, 0}, Vector3(2.0f), true);
    auto* zoneLog = zone->gameObject()->AddComponent<Recorder>();
    engine::GameObject* egg = s.Object("Egg", {0, 0, 0});
    s.Kinematic(egg);
    auto* hull = egg->AddComponent<engine::MeshCollider>();
    hull->SetMesh(CubeCorners());
    s.Step();
    ASSERT_EQ(zoneLog->Count("TriggerEnter"), 1);

    std::vector<Vector3> away = CubeCorners();
    for (Vector3& v : away) v.x += 5.0f;
    hull->SetMesh(away);
    egg->transform()->SetLocalScale(Vector3(2.0f));
    s.Step();
    EXPECT_EQ(zoneLog->Steps("TriggerExit"), std::vector<std::int64_t>{2});
    EXPECT_NEAR(hull->bounds().center.x, 10.0f, 1e-3f);

    hull->SetMesh(CubeCorners());
    s.Step();
    EXPECT_EQ(zoneLog->Steps("TriggerEnter"), (std::vector<std::int64_t>{1, 3}));
}

// Both capsules move, so each step both test the pair; the second find adds nothing to the first
// (it once added its point when the two finds came one after the other).
TEST(PhysicsContacts, APairFoundFromBothSidesKeepsTheFirstFindsPoints) {
    PhysicsScene s;
    engine::GameObject* a = s.Object("A", {0, 0, 0});
    engine::GameObject* b = s.Object("B", {0.5f, 0, 0});
    for (engine::GameObject* go : {a, b}) {
        s.Kinematic(go);
        go->AddComponent<engine::CapsuleCollider>();
    }
    auto* log = a->AddComponent<Recorder>();
    for (int step = 0; step < 3; ++step) {
        a->transform()->SetPosition(Vector3(0, 0.01f * static_cast<float>(step), 0));
        b->transform()->SetPosition(Vector3(0.5f, 0.01f * static_cast<float>(step), 0));
        s.Step();
    }
    ASSERT_EQ(log->Count("CollisionEnter") + log->Count("CollisionStay"), 3);
    for (const Callback& c : log->calls) EXPECT_EQ(c.contacts, 1) << c.kind << " in step " << c.step;
}

TEST(PhysicsContacts, DestroyedInsideATriggerRaisesNoExit) {
    PhysicsScene s;
    auto [zone, zoneLog, player] = s.PlayerInZone(2.0f);
    s.Step(2);
    engine::Destroy(player->gameObject());
    s.Step(3);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 0);
    EXPECT_EQ(s.world.touchingPairCount(), 0);
}

// Objects found with no stay callback are skipped each step until one of their components is
// enabled: a listener that appears later, on either object a side reaches, hears the next step.
struct StayListener {
    const char* name;
    bool solid;       // the zone is a solid box: collision stays, not trigger stays
    bool addedLater;  // made after the first steps, instead of made asleep and woken then
    std::function<Recorder*(engine::GameObject* zone, engine::GameObject* rig)> make;
};

class LateStayListener : public ::testing::TestWithParam<StayListener> {};

TEST_P(LateStayListener, HearsTheStepsAfterItWakes) {
    const StayListener& p = GetParam();
    PhysicsScene s;
    engine::BoxCollider* zone = s.Box("Zone", {0, 0, 0}, Vector3(4.0f), !p.solid);
    engine::GameObject* rig = s.Object("Rig", {0, 0, 0});
    s.Kinematic(rig);
    s.Object("Player", {0, 0, 0}, rig->transform())->AddComponent<engine::BoxCollider>();
    Recorder* late = p.addedLater ? nullptr : p.make(zone->gameObject(), rig);
    if (late) late->SetEnabled(false);
    s.Step(3);
    ASSERT_EQ(s.world.touchingPairCount(), 1);

    if (late) late->SetEnabled(true);
    else late = p.make(zone->gameObject(), rig);
    s.Step(2);
    const char* stay = p.solid ? "CollisionStay" : "TriggerStay";
    EXPECT_EQ(late->Steps(stay), (std::vector<std::int64_t>{4, 5}));
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsContacts, LateStayListener,
    ::testing::Values(
        StayListener{"AddedToTheZone", false, true,
                     [](engine::GameObject* zone, engine::GameObject*) { return zone->AddComponent<Recorder>(); }},
        StayListener{"EnabledOnTheZone", false, false,
                     [](engine::GameObject* zone, engine::GameObject*) { return zone->AddComponent<Recorder>(); }},
        StayListener{"EnabledOnTheBodysObject", false, false,
                     [](engine::GameObject*, engine::GameObject* rig) { return rig->AddComponent<Recorder>(); }},
        StayListener{"EnabledOnASolidBox", true, false,
                     [](engine::GameObject* zone, engine::GameObject*) { return zone->AddComponent<Recorder>(); }}),
    [](const ::testing::TestParamInfo<StayListener>& info) { return std::string(info.param.name); });

// A collider moved onto another body reaches that body's object, which may listen already: no
// component is enabled, yet the body's object hears the pair's next stays.
TEST(PhysicsContacts, AColliderMovedOntoAListeningBodyHearsItsStays) {
    PhysicsScene s;
    s.Box("Zone", {0, 0, 0}, Vector3(4.0f), true);
    engine::GameObject* quiet = s.Object("QuietRig", {0, 0, 0});
    s.Kinematic(quiet);
    engine::GameObject* listening = s.Object("ListeningRig", {0, 0, 0});
    s.Kinematic(listening);
    auto* log = listening->AddComponent<Recorder>();
    engine::GameObject* player = s.Object("Player", {0, 0, 0}, quiet->transform());
    player->AddComponent<engine::BoxCollider>();
    s.Step(3);
    ASSERT_EQ(log->Count("TriggerStay"), 0);
    player->transform()->SetParent(listening->transform());
    s.Step(2);
    EXPECT_EQ(log->Steps("TriggerStay"), (std::vector<std::int64_t>{4, 5}));
}

// Switches its own collider off when it enters a trigger.
class OffOnEnter : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider&) override { gameObject()->GetComponent<engine::Collider>()->SetEnabled(false); }
};

// Pairs come in order of their colliders: a pair that leaves in a callback comes before a quiet
// one and a heard one, and the heard one is still heard in the next step.
TEST(PhysicsContacts, APairLeavingInACallbackLeavesTheNextPairsHeard) {
    PhysicsScene s;
    engine::GameObject* rig = s.Object("Rig", {0, 0, 0});
    s.Kinematic(rig);
    auto* zone = rig->AddComponent<engine::BoxCollider>();
    zone->SetSize(Vector3(4.0f));
    zone->SetIsTrigger(true);
    engine::BoxCollider* leaving = s.Box("Leaving", {10, 0, 0});
    leaving->gameObject()->AddComponent<OffOnEnter>();
    s.Box("Quiet", {0, 0, 0});
    auto* log = s.Box("Heard", {0.5f, 0, 0})->gameObject()->AddComponent<Recorder>();
    s.Step(3);
    leaving->transform()->SetPosition(Vector3(-0.5f, 0, 0));
    s.Object("Elsewhere", {50, 0, 0})->AddComponent<Recorder>();  // an enable: every pair is asked again
    s.Step(2);
    EXPECT_FALSE(leaving->enabled());
    EXPECT_EQ(log->Steps("TriggerStay"), (std::vector<std::int64_t>{2, 3, 4, 5}));
}

TEST(PhysicsContacts, AFallingBodyLandsOnceAndRestsOnTheGround) {
    PhysicsScene s;
    engine::BoxCollider* ground = s.Box("Ground", {0, -0.5f, 0}, Vector3(20, 1, 20));
    auto* groundLog = ground->gameObject()->AddComponent<Recorder>();
    engine::GameObject* crate = s.Object("Crate", {0, 3, 0});
    crate->AddComponent<engine::BoxCollider>();
    auto* body = crate->AddComponent<engine::Rigidbody>();
    auto* crateLog = crate->AddComponent<Recorder>();

    s.Step(180);
    EXPECT_EQ(crateLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(crateLog->Count("CollisionExit"), 0);
    EXPECT_EQ(groundLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(groundLog->First("CollisionEnter")->otherBody, body);
    ASSERT_NE(crateLog->First("CollisionEnter"), nullptr);
    EXPECT_GT(crateLog->First("CollisionEnter")->normal.y, 0.9f) << "the ground pushes the crate up";
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
}

}  // namespace
