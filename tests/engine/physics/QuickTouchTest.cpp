// The separating-axis shortcut for trigger pairs must never contradict GJK, which it stands in for.
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <random>

#include "engine/physics/BoxShape.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/QuickTouch.h"

namespace {

using engine::QuickTouch;
using engine::QuickTouchResult;

constexpr btScalar kOffset = 0.001f;

// What the trigger test answered before the shortcut.
bool GjkTouching(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    btGjkEpaSolver2::sResults res;
    if (btGjkEpaSolver2::Distance(a, ta, b, tb, tb.getOrigin() - ta.getOrigin(), res))
        return res.distance - (a->getMargin() + b->getMargin()) <= kOffset;
    return res.status == btGjkEpaSolver2::sResults::Penetrating;
}

btTransform Pose(btScalar x, btScalar y, btScalar z, btScalar yaw = 0, btScalar pitch = 0, btScalar roll = 0) {
    btQuaternion q;
    q.setEulerZYX(roll, yaw, pitch);
    return btTransform(q, btVector3(x, y, z));
}

struct BoxCase {
    const char* what;
    btVector3 halfA, halfB;
    btTransform poseB;
    QuickTouchResult expected;
};

TEST(QuickTouchTest, ClearBoxPairsAreAnsweredWithoutGjk) {
    const BoxCase cases[] = {
        {"small box inside the big one", {15, 2, 20}, {0.5f, 0.5f, 0.5f}, Pose(3, 0, 4, 0.7f), QuickTouchResult::Touching},
        {"boxes overlapping at a face", {1, 1, 1}, {1, 1, 1}, Pose(1.5f, 0, 0), QuickTouchResult::Touching},
        {"turned box reaching in with a corner", {1, 1, 1}, {1, 1, 1}, Pose(2.2f, 0, 0, 0.785f), QuickTouchResult::Touching},
        {"boxes a metre apart", {1, 1, 1}, {1, 1, 1}, Pose(3, 0, 0), QuickTouchResult::Apart},
        {"turned box clear of a corner", {1, 1, 1}, {1, 1, 1}, Pose(2.6f, 2.6f, 0, 0.4f, 0.3f), QuickTouchResult::Apart},
        {"far along the field", {15, 2, 20}, {1, 1, 1}, Pose(0, 0, 40), QuickTouchResult::Apart},
    };
    for (const BoxCase& c : cases) {
        engine::BoxShape a, b;
        a.Resize(c.halfA);
        b.Resize(c.halfB);
        const btTransform origin = btTransform::getIdentity();
        EXPECT_EQ(QuickTouch(&a, origin, &b, c.poseB, kOffset), c.expected) << c.what;
        EXPECT_EQ(QuickTouch(&b, c.poseB, &a, origin, kOffset), c.expected) << c.what << " (swapped)";
        EXPECT_EQ(GjkTouching(&a, origin, &b, c.poseB), c.expected == QuickTouchResult::Touching) << c.what;
    }
}

TEST(QuickTouchTest, CapsulesAndOtherShapes) {
    engine::BoxShape box;
    box.Resize(btVector3(1, 1, 1));
    engine::CapsuleShape capsule;
    capsule.Resize(1, 0.3f, 0.8f);  // upright, 2.2 tall
    const btTransform origin = btTransform::getIdentity();
    EXPECT_EQ(QuickTouch(&box, origin, &capsule, Pose(1.2f, 0, 0), kOffset), QuickTouchResult::Touching);
    EXPECT_EQ(QuickTouch(&capsule, Pose(0, 1.9f, 0), &box, origin, kOffset), QuickTouchResult::Touching);
    EXPECT_EQ(QuickTouch(&box, origin, &capsule, Pose(2, 0, 0), kOffset), QuickTouchResult::Apart);
    EXPECT_EQ(QuickTouch(&capsule, Pose(0, 2.5f, 0), &box, origin, kOffset), QuickTouchResult::Apart);  // resting 0.36 above
    EXPECT_EQ(QuickTouch(&box, origin, &capsule, Pose(1.5f, 0, 1.5f, 0, 1.2f), kOffset), QuickTouchResult::Apart);
    btSphereShape sphere(0.5f);
    EXPECT_EQ(QuickTouch(&box, origin, &sphere, Pose(0.5f, 0, 0), kOffset), QuickTouchResult::Unknown);
}

// Random pairs in and around touching distance, turned every way: every answer the shortcut gives
// is GJK's, and it leaves only the pairs near the threshold to GJK.
TEST(QuickTouchTest, AgreesWithGjkOnRandomPairs) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<btScalar> size(0.02f, 3.0f), place(-4.0f, 4.0f), angle(-3.2f, 3.2f), coin(0, 1);
    int answered = 0, total = 0;
    for (int i = 0; i < 20000; ++i) {
        engine::BoxShape box;
        box.Resize(btVector3(size(rng), size(rng), size(rng)));
        engine::BoxShape otherBox;
        otherBox.Resize(btVector3(size(rng), size(rng), size(rng)));
        engine::CapsuleShape capsule;
        capsule.Resize(i % 3, size(rng) * 0.5f, size(rng));
        const btConvexShape* other = coin(rng) < 0.6f ? static_cast<const btConvexShape*>(&otherBox) : &capsule;
        // Half of the pairs upright and turned about y only, as the field's are.
        const bool upright = i % 2 == 0;
        const btTransform ta = Pose(place(rng), place(rng), place(rng), angle(rng), upright ? 0 : angle(rng), upright ? 0 : angle(rng));
        const btTransform tb = Pose(place(rng), place(rng), place(rng), angle(rng), upright ? 0 : angle(rng), upright ? 0 : angle(rng));
        const QuickTouchResult quick = QuickTouch(&box, ta, other, tb, kOffset);
        ++total;
        if (quick == QuickTouchResult::Unknown) continue;
        ++answered;
        ASSERT_EQ(quick == QuickTouchResult::Touching, GjkTouching(&box, ta, other, tb))
            << "pair " << i << (other == &capsule ? " (capsule)" : " (box)");
    }
    EXPECT_GT(answered, total * 9 / 10);
}

}  // namespace
