/*
 * Checks a cache that measures a template's bounding box once and keeps a turned copy for each 30
 * degree step of yaw. The static maths is tested first and needs no scene. The fixture then loads
 * a scene with two managers, of which the first stays, and the remaining tests register templates
 * with it and query them. Registration has to come before a query: an unknown template yields a
 * zero box and a log line.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/playfield/PlayfieldFixture.h"
#include "game/unused/PrefabBoundsManager.h"
#include "tests/support/LogCapture.h"

using game::PrefabBoundsManager;
using engine::Vector3;

namespace {

// Extents are half sizes. The centre is not compared here, so tests that care about it check it
// themselves.
void ExpectExtents(const engine::Bounds& b, const Vector3& e, float tolerance = 1e-4f) {
    EXPECT_NEAR(b.extents.x, e.x, tolerance);
    EXPECT_NEAR(b.extents.y, e.y, tolerance);
    EXPECT_NEAR(b.extents.z, e.z, tolerance);
}

TEST(BoundsCacheMath, TurnedBoxesSwapAndBlendTheirExtents) {
    const engine::Bounds box(Vector3(1, 2, 3), Vector3(4, 2, 2));  // extents (2, 1, 1)
    // A quarter turn swaps x and z; y is the turning axis and keeps its extent.
    ExpectExtents(PrefabBoundsManager::CalculateRotatedYBounds(box, 90), {1, 1, 2});
    // x is 2 cos 30 + 1 sin 30 = 1.732 + 0.5, and z is 2 sin 30 + 1 cos 30 = 1 + 0.866. The looser
    // tolerance allows for the rounded figures.
    ExpectExtents(PrefabBoundsManager::CalculateRotatedYBounds(box, 30), {2.2320f, 1, 1.8660f}, 1e-3f);
    EXPECT_EQ(PrefabBoundsManager::CalculateRotatedYBounds(box, 30).center, box.center);
    const engine::Bounds at0 = PrefabBoundsManager::CalculateRotatedYBounds(box, 0);
    ExpectExtents(PrefabBoundsManager::CalculateRotatedYBounds(box, 180), at0.extents);
    const engine::Bounds at30 = PrefabBoundsManager::CalculateRotatedYBounds(box, 30);
    // These angles have the same absolute sine and cosine as 30 degrees, so the enclosing box is
    // equally large.
    for (float a : {150.0f, 210.0f, 330.0f}) ExpectExtents(PrefabBoundsManager::CalculateRotatedYBounds(box, a), at30.extents);
}

TEST(BoundsCacheMath, YawRoundsToTheNearestStepWithTiesToEven) {
    // 45 / 30 = 1.5 and 75 / 30 = 2.5 both go to the even 2, hence 60 twice. 345 rounds up to 360,
    // which wraps to 0; 764 is 44 after two full turns and gives 30; -20 rounds to -30, which
    // wraps to 330. NaN falls back to 0.
    const struct {
        float angle;
        int step;
    } cases[] = {{14.9f, 0}, {15, 0}, {45, 60}, {75, 60}, {105, 120}, {345, 0}, {-20, 330},
                 {360, 0}, {764, 30}, {-390, 330}, {NAN, 0}};
    for (const auto& c : cases) EXPECT_EQ(PrefabBoundsManager::RoundToNearest30(c.angle), c.step) << c.angle;
}

class BoundsCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.engine.LoadScene([&](engine::Scene& s) {
            // Creation order matters: the first manager takes the Instance slot and the second
            // removes its own object.
            manager = s.CreateGameObject("PrefabBoundsManager")->AddComponent<PrefabBoundsManager>();
            s.CreateGameObject("SecondBoundsManager")->AddComponent<PrefabBoundsManager>();
        });
        world.Frame();
    }
    playfieldtest::PlayfieldScene world;
    PrefabBoundsManager* manager = nullptr;
};

TEST_F(BoundsCacheTest, SecondManagerRemovesItsObject) {
    EXPECT_EQ(PrefabBoundsManager::Instance.get(), manager);
    // The search includes inactive objects, so the second one must be gone, not just switched off.
    EXPECT_FALSE(world.engine.scene().FindIncludingInactive("SecondBoundsManager"));
}

// A 4 x 2 x 2 box standing on the ground: its base box is centred 1 up in the template's own
// coordinates, and each yaw step has its turned box.
TEST_F(BoundsCacheTest, RegisteredTemplateAnswersForAnyYaw) {
    const engine::Prefab bench = playfieldtest::BoxTemplate("Bench", {4, 2, 2});
    manager->RegisterPrefab(bench);
    const engine::Bounds base = manager->GetBaseBounds(bench);
    EXPECT_NEAR(glm::length(base.center - Vector3(0, 1, 0)), 0.0f, 1e-4f);
    ExpectExtents(base, {2, 1, 1});
    const game::PrefabBoundsData& data = manager->boundsCache.at("Bench");
    ASSERT_EQ(data.yRotatedBounds.size(), 12u);
    // The map is ordered by step, so its first and last keys show the range from 0 to 330.
    EXPECT_EQ(data.yRotatedBounds.begin()->first, 0);
    EXPECT_EQ(data.yRotatedBounds.rbegin()->first, 330);
    // 95 rounds to 90, and -268 is the same heading as 92, so both get the swapped box; 14 rounds
    // to 0 and gets the unturned one.
    ExpectExtents(manager->GetClosestYRotatedBounds(bench, 95.0f), {1, 1, 2});
    ExpectExtents(manager->GetClosestYRotatedBounds(bench, -268.0f), {1, 1, 2});
    ExpectExtents(manager->GetClosestYRotatedBounds(bench, 14.0f), {2, 1, 1});
}

TEST_F(BoundsCacheTest, SecondRegistrationKeepsTheFirstMeasurement) {
    const engine::Prefab bench = playfieldtest::BoxTemplate("Bench", {4, 2, 2});
    manager->RegisterPrefab(bench);
    // Measuring again at triple scale would give extents of (6, 3, 3), so the old values prove
    // that the second call changes nothing.
    bench.Prototype(world.engine.scene())->transform()->SetLocalScale(Vector3(3.0f));
    manager->RegisterPrefab(bench);
    ExpectExtents(manager->GetBaseBounds(bench), {2, 1, 1});
}

TEST_F(BoundsCacheTest, UnregisteredTemplateLogsAndGivesAZeroBoxAtTheOrigin) {
    testsupport::LogCapture log;
    const engine::Prefab stranger = playfieldtest::BoxTemplate("Stranger", {1, 1, 1});
    // Two queries, one by base box and one by yaw, account for the two log lines counted below.
    for (const engine::Bounds& b : {manager->GetBaseBounds(stranger), manager->GetClosestYRotatedBounds(stranger, 40)}) {
        EXPECT_EQ(b.center, Vector3(0.0f));
        EXPECT_EQ(b.extents, Vector3(0.0f));
    }
    int lines = 0;
    for (const auto& l : log.lines) lines += l.text == "[PrefabBoundsManager] Prefab not registered in PrefabBoundsManager: Stranger";
    EXPECT_EQ(lines, 2);
    EXPECT_TRUE(manager->boundsCache.empty()) << "nothing registered on the fly";
}

TEST_F(BoundsCacheTest, TemplateWithoutRenderersHasAZeroBoxAtItsPosition) {
    const engine::Prefab marker("Marker", [](engine::Scene& s, engine::Transform* parent) {
        engine::GameObject* go = s.CreateGameObject("Marker", parent);
        // A position away from the origin tells this box from the zero box of an unregistered
        // template.
        go->transform()->SetLocalPosition(Vector3(3, 0, -2));
        return go;
    });
    manager->RegisterPrefab(marker);
    const engine::Bounds b = manager->GetBaseBounds(marker);
    EXPECT_EQ(b.extents, Vector3(0.0f));
    // Compared with the prototype's world position, since the builder sets a local one under
    // whatever parent it is given.
    EXPECT_NEAR(glm::length(b.center - marker.Prototype(world.engine.scene())->transform()->position()), 0.0f, 1e-5f);
}

}  // namespace
