// The separating-axis shortcut for trigger pairs must never contradict GJK, which it stands in for.
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <cmath>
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

// What a trigger pair is decided by every step: the shortcut, then GJK.
bool TouchingNow(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    const QuickTouchResult quick = QuickTouch(a, ta, b, tb, kOffset);
    return quick == QuickTouchResult::Unknown ? GjkTouching(a, ta, b, tb) : quick == QuickTouchResult::Touching;
}

// The same with the last step's proof tried first, as the world does for trigger pairs.
bool TouchingWithProof(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
                       engine::TouchProof& proof, int& reused) {
    QuickTouchResult r = engine::QuickTouchAgain(a, ta, b, tb, kOffset, proof);
    if (r != QuickTouchResult::Unknown) {
        ++reused;
        return r == QuickTouchResult::Touching;
    }
    r = QuickTouch(a, ta, b, tb, kOffset, &proof);
    if (r != QuickTouchResult::Unknown) return r == QuickTouchResult::Touching;
    proof.kind = engine::TouchProof::Kind::None;
    return GjkTouching(a, ta, b, tb);
}

// Pairs that drift, turn and change size a little each step, through touching and apart and back:
// an answer from a proof checked again is the answer of a test made afresh in every step.
TEST(QuickTouchTest, ProofsCheckedAgainAnswerAsAFreshTestEveryStep) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<btScalar> size(0.1f, 3.0f), place(-3.0f, 3.0f), angle(-3.2f, 3.2f), step(-1, 1);
    int reused = 0, total = 0, changes = 0;
    for (int pair = 0; pair < 300; ++pair) {
        engine::BoxShape box, otherBox;
        engine::CapsuleShape capsule;
        btVector3 halfA(size(rng), size(rng), size(rng)), halfB(size(rng), size(rng), size(rng));
        btScalar radius = size(rng) * 0.3f, height = size(rng);
        const bool withCapsule = pair % 3 == 0, capsuleFirst = pair % 6 == 0;
        btVector3 pa(place(rng), place(rng), place(rng)), pb(place(rng), place(rng), place(rng));
        btVector3 ra(angle(rng), angle(rng), angle(rng)), rb(angle(rng), angle(rng), angle(rng));
        const btVector3 drift(step(rng), step(rng), step(rng));
        engine::TouchProof proof;
        bool last = false;
        for (int k = 0; k < 120; ++k) {
            // Mostly small moves, as a step makes; now and then a jump or a resize.
            pa += drift * 0.05f + btVector3(step(rng), step(rng), step(rng)) * 0.02f;
            ra += btVector3(step(rng), step(rng), step(rng)) * (k % 10 == 0 ? 0.5f : 0.02f);
            if (k % 17 == 0) halfB *= 1.0f + 0.3f * step(rng);
            if (k % 23 == 0) height *= 1.0f + 0.3f * step(rng);
            if (k % 40 == 39) pa = pb + btVector3(step(rng), step(rng), step(rng)) * 2.0f;
            box.Resize(halfA);
            otherBox.Resize(halfB);
            capsule.Resize(pair % 3, radius, height);
            const btTransform ta = Pose(pa.x(), pa.y(), pa.z(), ra.x(), ra.y(), ra.z());
            const btTransform tb = Pose(pb.x(), pb.y(), pb.z(), rb.x(), rb.y(), rb.z());
            const btConvexShape* a = &box;
            const btConvexShape* b = withCapsule ? static_cast<const btConvexShape*>(&capsule) : &otherBox;
            btTransform first = ta, second = tb;
            if (capsuleFirst) {
                std::swap(a, b);
                std::swap(first, second);
            }
            const bool now = TouchingNow(a, first, b, second);
            ASSERT_EQ(TouchingWithProof(a, first, b, second, proof, reused), now) << "pair " << pair << ", step " << k;
            changes += k > 0 && now != last;
            last = now;
            ++total;
        }
    }
    EXPECT_GT(reused, total / 2) << "most steps answer from the last proof";
    EXPECT_GT(changes, 300) << "the walks cross between touching and apart";
}

// Solid pairs skip the contact algorithm when their shapes' bounds stand clear: over random hulls
// (an egg of any size), boxes and capsules in and around touching distance, no pair so skipped is
// one that GJK finds within the contact offset, and most clear pairs are skipped.
TEST(QuickTouchTest, BoundsApartOnlyWhereGjkFindsTheShapesApart) {
    btConvexHullShape egg;
    for (int ring = 0; ring <= 8; ++ring)
        for (int seg = 0; seg < 12; ++seg) {
            const btScalar phi = 3.14159265f * static_cast<btScalar>(ring) / 8, theta = 6.2831853f * static_cast<btScalar>(seg) / 12;
            const btScalar r = std::sin(phi) * (ring < 4 ? 0.42f : 0.5f);
            egg.addPoint(btVector3(r * std::cos(theta), 0.6f * -std::cos(phi) + 0.1f, r * std::sin(theta)), false);
        }
    egg.recalcLocalAabb();
    egg.setMargin(0.01f);
    std::mt19937 rng(23);
    std::uniform_real_distribution<btScalar> size(0.05f, 2.0f), place(-2.5f, 2.5f), angle(-3.2f, 3.2f);
    int skipped = 0, apart = 0;
    for (int i = 0; i < 20000; ++i) {
        const btScalar scale = 0.5f + size(rng);
        egg.setLocalScaling(btVector3(scale, scale, scale));
        engine::BoxShape box;
        box.Resize(btVector3(size(rng), size(rng), size(rng)));
        engine::CapsuleShape capsule;
        capsule.Resize(i % 3, size(rng) * 0.5f, size(rng));
        const btConvexShape* other = i % 3 == 0 ? static_cast<const btConvexShape*>(&capsule) : i % 3 == 1 ? static_cast<const btConvexShape*>(&box) : &egg;
        const btTransform ta = Pose(place(rng), place(rng), place(rng), angle(rng), angle(rng), angle(rng));
        const btTransform tb = Pose(place(rng), place(rng), place(rng), angle(rng), angle(rng), angle(rng));
        const bool touching = GjkTouching(&egg, ta, other, tb);
        apart += !touching;
        if (!engine::BoundsApart(&egg, ta, other, tb, kOffset)) continue;
        ++skipped;
        ASSERT_FALSE(touching) << "pair " << i;
        ASSERT_TRUE(engine::BoundsApart(other, tb, &egg, ta, kOffset)) << "pair " << i << " (swapped)";
    }
    EXPECT_GT(skipped, apart * 2 / 3);
}

// A point proof names a point of the box in its own frame: once the box shrinks, the point is
// taken back into it, so the proof no longer reaches a box it has left.
TEST(QuickTouchTest, APointProofFollowsItsBoxWhenItShrinks) {
    engine::BoxShape a, b;
    a.Resize(btVector3(1, 1, 1));
    b.Resize(btVector3(2, 2, 2));
    const btTransform origin = btTransform::getIdentity();
    const btTransform tb = Pose(2.5f, 0, 0);
    engine::TouchProof proof;
    ASSERT_EQ(QuickTouch(&a, origin, &b, tb, kOffset, &proof), QuickTouchResult::Touching);
    ASSERT_EQ(proof.kind, engine::TouchProof::Kind::PointOfB);
    EXPECT_EQ(engine::QuickTouchAgain(&a, origin, &b, tb, kOffset, proof), QuickTouchResult::Touching);
    b.Resize(btVector3(0.5f, 0.5f, 0.5f));  // now from x = 2 to 3, a metre clear of a
    EXPECT_EQ(engine::QuickTouchAgain(&a, origin, &b, tb, kOffset, proof), QuickTouchResult::Unknown);
    EXPECT_EQ(QuickTouch(&a, origin, &b, tb, kOffset), QuickTouchResult::Apart);
}

}  // namespace
