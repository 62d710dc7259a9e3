// Raycasts and overlap queries: nearest hit, all hits, masks, triggers, and what a hit names.
#include <gtest/gtest.h>

#include <array>

#include "PhysicsTestScene.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace physicstest;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;

// Unit boxes along +z: a solid on Default at z = 5, a trigger on "Pickup" at 10, a solid on
// "Pickup" at 15, and one on "Ignore Raycast" at 2 that default queries never see.
class PhysicsRaycastScene : public ::testing::Test {
protected:
    // The boxes are one unit wide, so the ray from the origin meets their front faces at 1.5
    // (Hidden), 4.5 (Near), 9.5 (Trigger) and 14.5 (Far). The expected distances and length limits
    // below follow from these.
    void SetUp() override {
        engine::LayerMask::SetLayerName(9, "Pickup");
        near_ = s.Box("Near", {0, 0, 5});
        trigger_ = s.Box("Trigger", {0, 0, 10}, Vector3(1.0f), true);
        trigger_->gameObject()->SetLayer(9);
        far_ = s.Box("Far", {0, 0, 15});
        far_->gameObject()->SetLayer(9);
        s.Box("Hidden", {0, 0, 2})->gameObject()->SetLayer(2);
    }
    PhysicsScene s;
    // The scene inside s owns these colliders, so the pointers hold for as long as the fixture
    // does.
    engine::BoxCollider* near_ = nullptr;
    engine::BoxCollider* trigger_ = nullptr;
    engine::BoxCollider* far_ = nullptr;
    const Ray ray_{Vector3(0, 0, 0), Vector3(0, 0, 1)};
};

TEST_F(PhysicsRaycastScene, NearestHitGivesPointNormalDistanceAndCollider) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray_, hit));
    EXPECT_EQ(hit.collider, near_);
    EXPECT_EQ(hit.transform, near_->transform());
    // Near has a collider but no Rigidbody, so the hit names the collider's own transform and no
    // body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    // The normal points out of the face that was hit, back against the ray's +z direction.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

struct MaskCase {
    const char* name;
    int mask;
    QueryTriggerInteraction triggers;
    float maxDistance;
    const char* expected;  // nullptr: no hit
};

// Takes the boxes and the ray from the fixture and adds one MaskCase per run.
class RaycastMasks : public PhysicsRaycastScene, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMasks, NearestHitFollowsMaskTriggersAndLength) {
    const MaskCase& c = GetParam();
    RaycastHit hit;
    const bool got = Physics::Raycast(ray_, hit, c.maxDistance, c.mask, c.triggers);
    if (!c.expected) {
        // The message is evaluated only if the expectation fails, that is, after a hit, so
        // hit.collider is not followed on a miss.
        EXPECT_FALSE(got) << hit.collider->gameObject()->name();
        return;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
}

// Mask 1 << 9 selects the Pickup layer alone, so Near drops out and Trigger at 9.5 comes first, or
// Far when triggers are ignored. A length of 9 ends before 9.5, while 5 is enough for Near at 4.5.
// With all layers, Hidden at 1.5 wins. The generator's last argument names each run after its
// case, so the names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    PhysicsMasks, RaycastMasks,
    ::testing::Values(MaskCase{"PickupLayerHitsTrigger", 1 << 9, QueryTriggerInteraction::UseGlobal, Physics::kInfinity, "Trigger"},
                      MaskCase{"TriggersIgnored", 1 << 9, QueryTriggerInteraction::Ignore, Physics::kInfinity, "Far"},
                      MaskCase{"TooShort", 1 << 9, QueryTriggerInteraction::UseGlobal, 9.0f, nullptr},
                      MaskCase{"ShortReachesNear", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, 5.0f, "Near"},
                      MaskCase{"IgnoreRaycastOnlyWhenAsked", Physics::kAllLayers, QueryTriggerInteraction::UseGlobal, Physics::kInfinity, "Hidden"},
                      MaskCase{"EmptyMask", 0, QueryTriggerInteraction::Collide, Physics::kInfinity, nullptr}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsRaycastScene, GlobalSettingDecidesWhetherTriggersCount) {
    // This setting is static and would leak into other tests if the destructor of PhysicsScene did
    // not reset it.
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray_, hit, Physics::kInfinity, 1 << 9));
    EXPECT_EQ(hit.collider, far_);
    // An explicit Collide outranks the global setting, which still says that triggers do not
    // count.
    ASSERT_TRUE(Physics::Raycast(ray_, hit, Physics::kInfinity, 1 << 9, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, trigger_);
}

TEST_F(PhysicsRaycastScene, AllHitsComeNearestFirstAndTheBufferKeepsTheNearest) {
    const std::vector<RaycastHit> all = Physics::RaycastAll(ray_);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, near_);
    EXPECT_EQ(all[1].collider, trigger_);
    EXPECT_EQ(all[2].collider, far_);

    std::array<RaycastHit, 2> buffer;
    // Three colliders lie on the ray but the buffer has two places. The return value is the number
    // written, and the farthest hit is the one dropped.
    EXPECT_EQ(Physics::RaycastNonAlloc(ray_, buffer), 2);
    EXPECT_EQ(buffer[0].collider, near_);
    EXPECT_EQ(buffer[1].collider, trigger_);
    std::array<RaycastHit, 10> roomy;
    EXPECT_EQ(Physics::RaycastNonAlloc(ray_, roomy, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                                       QueryTriggerInteraction::Ignore),
              2);
    // Without the trigger, Far moves up to index 1. The eight places after it are not part of the
    // result.
    EXPECT_EQ(roomy[1].collider, far_);
}

TEST_F(PhysicsRaycastScene, QueriesSeeTransformsMovedSinceTheLastStep) {
    s.Step();
    // No step follows the move, so the query itself has to pick up the new pose. Near now spans y
    // from 4.5 to 5.5 and the ray at y = 0 passes below it.
    near_->transform()->SetPosition({0, 5, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray_, hit));
    EXPECT_EQ(hit.collider, trigger_);
    // Covers both ways of taking a collider out: an inactive object and a disabled component.
    // Hidden is still active, but the default mask leaves it out.
    near_->gameObject()->SetActive(false);
    far_->gameObject()->SetActive(false);
    trigger_->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray_, hit));
}

// A hit on a collider of a body names the body's transform; each child of a body is its own hit.
TEST(PhysicsQueries, HitsOnBodiesNameTheColliderAndTheBodysTransform) {
    PhysicsScene s;
    engine::GameObject* cart = s.Object("Cart", {0, 0, 0});
    auto* body = cart->AddComponent<engine::Rigidbody>();
    // Without this the cart would begin to fall in the step below and carry its boxes off the
    // measured positions.
    body->SetUseGravity(false);
    engine::GameObject* front = s.Object("Front", {0, 0, 4}, cart->transform());
    auto* frontBox = front->AddComponent<engine::BoxCollider>();
    engine::GameObject* back = s.Object("Back", {0, 0, -4}, cart->transform());
    back->AddComponent<engine::BoxCollider>();
    engine::GameObject* rig = s.Object("Rig", {0, 10, 0});
    auto* kinematic = s.Kinematic(rig);
    // Object sets a world position after parenting, so the egg sits at y = 10 like its parent, not
    // at 20. The hit at 10.5 below confirms it, half a unit above the centre.
    engine::GameObject* egg = s.Object("Egg", {0, 10, 0}, rig->transform());
    auto* eggSphere = egg->AddComponent<engine::SphereCollider>();
    s.Step();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 10}, {0, 0, -1}), hit));
    EXPECT_EQ(hit.collider, frontBox);
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_EQ(hit.transform, cart->transform());
    // From z = 10 down to the front face of the box at 4 + 0.5 = 4.5 is 5.5.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    // Both boxes belong to one body, yet hits are not merged per body.
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 10}, {0, 0, -1})).size(), 2u);

    ASSERT_TRUE(Physics::Raycast(Ray({0, 20, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, eggSphere);
    EXPECT_EQ(hit.rigidbody, kinematic);
    EXPECT_EQ(hit.transform, rig->transform());
    EXPECT_NEAR(hit.point.y, 10.5f, 1e-3f);
}

TEST(PhysicsQueries, OverlapsFindTouchingCollidersOnTheMask) {
    PhysicsScene s;
    engine::BoxCollider* a = s.Box("A", {0, 0, 0});
    engine::BoxCollider* b = s.Box("B", {3, 0, 0}, Vector3(1.0f), true);
    s.Box("C", {10, 0, 0});
    b->gameObject()->SetLayer(9);

    // The sphere covers x from 0.3 to 2.7. A ends at 0.5 and B begins at 2.5, so both are reached
    // and C is far off. The comparison also fixes the order of the results, A before B.
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 0}, 1.2f), (std::vector<engine::Collider*>{a, b}));
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 0}, 1.2f, 1 << 9), (std::vector<engine::Collider*>{b}));
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 0}, 1.2f, Physics::kAllLayers, QueryTriggerInteraction::Ignore),
              (std::vector<engine::Collider*>{a}));
    // With radius 0.5 the sphere covers x from 1 to 2 and falls in the gap between A and B.
    EXPECT_TRUE(Physics::OverlapSphere({1.5f, 0, 0}, 0.5f).empty());
    // The query box lies wholly inside C, so an overlap counts even where no surfaces cross.
    EXPECT_EQ(Physics::OverlapBox({10, 0, 0}, Vector3(0.1f)).size(), 1u);
}

TEST(PhysicsQueries, WithoutAWorldCollidersAndQueriesDoNothingAndSayItOnce) {
    testsupport::LogCapture log;
    // An engine without a PhysicsWorld, unlike the one PhysicsScene builds.
    engine::Engine bare;
    engine::GameObject* go = bare.scene().CreateGameObject("Box");
    auto* box = go->AddComponent<engine::BoxCollider>();
    bare.scene().CreateGameObject("Other")->AddComponent<engine::SphereCollider>();
    RaycastHit hit;
    // The ray points straight at the box and would hit it if a world existed.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit));
    bare.RunFrames(3);
    // Two colliders, a query and three frames may together cause one warning at most; none at all
    // passes too.
    EXPECT_LE(log.Count(engine::LogType::Warning), 1);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(box->bounds().size(), Vector3(1.0f)) << "bounds need no world";
}

}  // namespace
