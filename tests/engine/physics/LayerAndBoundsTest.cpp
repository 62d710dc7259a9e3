// Layer names and masks, and the world bounds of each collider kind.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestScene.h"
#include "engine/math/Quat.h"

namespace {

using namespace physicstest;
using engine::LayerMask;
using engine::Vector3;

// The name lookups run in order: "Obstacle" must still be unknown when it is first looked up,
// because the SetLayerName call further down gives it slot 8.
TEST(PhysicsLayers, NamesMasksAndBuiltIns) {
    PhysicsScene s;
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Obstacle"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    LayerMask::SetLayerName(8, "Obstacle");
    LayerMask::SetLayerName(31, "Player");
    LayerMask::SetLayerName(3, "Stolen");  // built-in slots keep their names
    EXPECT_EQ(LayerMask::NameToLayer("Obstacle"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Stolen"), -1);
    EXPECT_EQ(LayerMask::LayerToName(31), "Player");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // Layers 8 and 0 give 256 | 1 = 257. The unknown "Nowhere" adds no bit, even though
    // NameToLayer answers -1 for such a name.
    EXPECT_EQ(LayerMask::GetMask("Obstacle", "Default", "Nowhere"), (1 << 8) | 1);
    // Layer 31 lands on the sign bit of an int, so the shift is done unsigned and then cast.
    EXPECT_EQ(LayerMask::GetMask("Player"), static_cast<int>(1u << 31));
    EXPECT_TRUE(LayerMask(LayerMask::GetMask("Obstacle")).Contains(8));
    // -1 is what NameToLayer returns for an unknown name, so a failed lookup passed straight to
    // Contains must match no layer.
    EXPECT_FALSE(LayerMask(LayerMask::GetMask("Obstacle")).Contains(-1));
    engine::Physics::IgnoreLayerCollision(8, 31);
    EXPECT_EQ(engine::Physics::GetLayerCollisionMask(8) & (1 << 31), 0);
    // Ignoring the pair 8 and 31 clears only that pair's bit; layer 8 still collides with itself.
    EXPECT_NE(engine::Physics::GetLayerCollisionMask(8) & (1 << 8), 0);
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(8, 40));
}

struct BoundsCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold only
    // characters gtest accepts there.
    const char* name;
    // Attaches and sets up the collider on an object that already has its pose and scale.
    std::function<engine::Collider*(engine::GameObject*)> add;
    Vector3 expectedCenter;
    Vector3 expectedSize;
};

class ColliderBounds : public ::testing::TestWithParam<BoundsCase> {};

// Every object stands at (1, 2, 3), turned 90 degrees about y, scaled (2, 1, 1).
TEST_P(ColliderBounds, WorldBoundsFollowPoseScaleAndCenter) {
    PhysicsScene s;
    engine::GameObject* go = s.Object("Thing", {1, 2, 3});
    go->transform()->SetRotation(engine::Quat::Euler(0, 90, 0));
    go->transform()->SetLocalScale({2, 1, 1});
    engine::Collider* c = GetParam().add(go);
    const engine::Bounds b = c->bounds();
    // The turn leaves small rounding errors, so the distance is compared within a tolerance.
    EXPECT_NEAR(glm::distance(b.center, GetParam().expectedCenter), 0.0f, 1e-4f) << b.center.x << " " << b.center.z;
    EXPECT_NEAR(glm::distance(b.size(), GetParam().expectedSize), 0.0f, 1e-4f) << b.size().x << " " << b.size().z;
    // Switching the collider off must empty its bounds at once, with no step in between.
    c->SetEnabled(false);
    EXPECT_EQ(c->bounds().size(), Vector3(0.0f));
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsColliderKinds, ColliderBounds,
    ::testing::Values(
        BoundsCase{"Box",
                   [](engine::GameObject* g) {
                       auto* b = g->AddComponent<engine::BoxCollider>();
                       // Scaled to (2, 2, 3), then the turn swaps x and z: (3, 2, 2). The center
                       // offset becomes (0, 0, -2), giving (1, 2, 1).
                       b->SetSize({1, 2, 3});
                       b->SetCenter({1, 0, 0});  // local +x is world -z after the turn; scaled by 2
                       return b;
                   },
                   {1, 2, 1}, {3, 2, 2}},
        BoundsCase{"Sphere",
                   [](engine::GameObject* g) { return g->AddComponent<engine::SphereCollider>(); },
                   {1, 2, 3}, {2, 2, 2}},
        BoundsCase{"CapsuleAlongX",
                   [](engine::GameObject* g) {
                       auto* c = g->AddComponent<engine::CapsuleCollider>();
                       c->SetDirection(0);
                       // The turn lays the long axis along world z, hence the expected size (1, 1,
                       // 6).
                       c->SetHeight(3.0f);  // 6 long after scaling, radius stays 0.5
                       return c;
                   },
                   {1, 2, 3}, {1, 1, 6}},
        BoundsCase{"Mesh",
                   [](engine::GameObject* g) {
                       auto* m = g->AddComponent<engine::MeshCollider>();
                       // Local x reaches 2 after scaling and runs to world -z, so z spans 1 to 3;
                       // local z runs to world +x, so x spans 1 to 2.
                       m->SetMesh(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
                       return m;
                   },
                   {1.5f, 2.5f, 2.0f}, {1, 1, 2}}),
    [](const ::testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.name); });

TEST(PhysicsColliders, ZeroSizedAndEmptyShapesHaveNoVolume) {
    PhysicsScene s;
    auto* box = s.Object("Box", {4, 0, 0})->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(0.0f));
    // Never given any points, so this is the empty shape.
    auto* mesh = s.Object("Mesh", {0, 0, 0})->AddComponent<engine::MeshCollider>();
    auto* sphere = s.Object("Sphere", {0, 0, 8})->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.0f);
    s.Step();
    // A box without size still reports where it stands.
    EXPECT_EQ(box->bounds().center, Vector3(4, 0, 0));
    EXPECT_EQ(box->bounds().size(), Vector3(0.0f));
    EXPECT_EQ(mesh->bounds().size(), Vector3(0.0f));
    EXPECT_EQ(s.world.simulatedObjectCount(), 0) << "nothing to simulate";
    // The radius of 20 reaches all three objects, the farthest 8 away, so the empty result comes
    // from their lack of volume and not from distance.
    EXPECT_TRUE(engine::Physics::OverlapSphere({0, 0, 0}, 20.0f).empty());
}

}  // namespace
