#include "engine/physics/QuickTouch.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Answers closer than this to the threshold are left to GJK, whose own accuracy is about 1e-4.
constexpr btScalar kRoom = 1e-3f;
// Cross axes of nearly parallel edges are skipped: their direction is too unsure to measure along.
constexpr btScalar kMinAxisLength = 1e-3f;

// A box without its margin, in world space.
struct Box {
    btVector3 centre;
    btVector3 axis[3];
    btVector3 half;
};

Box BoxOf(const btBoxShape* s, const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    return {t.getOrigin(), {m.getColumn(0), m.getColumn(1), m.getColumn(2)}, s->getHalfExtentsWithoutMargin()};
}

btVector3 ToLocal(const Box& box, const btVector3& p) {
    const btVector3 d = p - box.centre;
    return {d.dot(box.axis[0]), d.dot(box.axis[1]), d.dot(box.axis[2])};
}

// Distance from a point in a box's frame to the box.
btScalar DistanceToLocalBox(const btVector3& half, const btVector3& p) {
    btVector3 outside(0, 0, 0);
    for (int i = 0; i < 3; ++i) outside[i] = std::max(std::abs(p[i]) - half[i], btScalar(0));
    return outside.length();
}

// The point of a box nearest to a world point.
btVector3 NearestInBox(const Box& box, const btVector3& p) {
    const btVector3 local = ToLocal(box, p);
    btVector3 nearest = box.centre;
    for (int i = 0; i < 3; ++i) nearest += box.axis[i] * std::clamp(local[i], -box.half[i], box.half[i]);
    return nearest;
}

// The gap between two shadows on a unit axis is a lower bound of the distance, so a gap wider
// than the threshold proves the shapes apart; a point of one shape near enough to the other
// proves that they touch. Both proofs are sound, so their order only decides how soon one is met:
// the face axes first, then the points, then the cross axes.
QuickTouchResult BoxBox(const Box& a, const Box& b, btScalar threshold) {
    const btScalar apart = threshold + kRoom;
    // b's axes and the centres' offset in a's frame: r[i][j] = a_i . b_j
    btScalar r[3][3], ar[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = a.axis[i].dot(b.axis[j]);
            ar[i][j] = std::abs(r[i][j]);
        }
    const btVector3 d = b.centre - a.centre;
    const btScalar t[3] = {d.dot(a.axis[0]), d.dot(a.axis[1]), d.dot(a.axis[2])};
    for (int i = 0; i < 3; ++i) {
        const btScalar rb = b.half[0] * ar[i][0] + b.half[1] * ar[i][1] + b.half[2] * ar[i][2];
        if (std::abs(t[i]) - a.half[i] - rb > apart) return QuickTouchResult::Apart;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = a.half[0] * ar[0][j] + a.half[1] * ar[1][j] + a.half[2] * ar[2][j];
        const btScalar tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) - ra - b.half[j] > apart) return QuickTouchResult::Apart;
    }
    if (DistanceToLocalBox(a.half, ToLocal(a, NearestInBox(b, a.centre))) <= threshold - kRoom ||
        DistanceToLocalBox(b.half, ToLocal(b, NearestInBox(a, b.centre))) <= threshold - kRoom)
        return QuickTouchResult::Touching;
    // a_i x b_j, unnormalised: its length is sqrt(1 - r[i][j]^2), so the gap is compared with the
    // threshold times that length.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const btScalar lengthSq = 1 - r[i][j] * r[i][j];
            if (lengthSq < kMinAxisLength * kMinAxisLength) continue;
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = a.half[i1] * ar[i2][j] + a.half[i2] * ar[i1][j];
            const btScalar rb = b.half[j1] * ar[i][j2] + b.half[j2] * ar[i][j1];
            const btScalar gap = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) - ra - rb;
            if (gap > 0 && gap * gap > apart * apart * lengthSq) return QuickTouchResult::Apart;
        }
    }
    return QuickTouchResult::Unknown;
}

// As BoxBox, in the box's frame: the segment runs from mid - half to mid + half.
QuickTouchResult BoxSegment(const Box& box, const btVector3& p0, const btVector3& p1, btScalar threshold) {
    const btScalar apart = threshold + kRoom;
    const btVector3 mid = ToLocal(box, (p0 + p1) * btScalar(0.5));
    const btVector3 d = (p1 - p0) * btScalar(0.5);
    const btVector3 half(d.dot(box.axis[0]), d.dot(box.axis[1]), d.dot(box.axis[2]));
    for (int i = 0; i < 3; ++i)
        if (std::abs(mid[i]) - box.half[i] - std::abs(half[i]) > apart) return QuickTouchResult::Apart;
    // The segment's point nearest the box's centre, and its ends.
    const btScalar lengthSq = half.length2();
    const btScalar s = lengthSq > 0 ? std::clamp(-mid.dot(half) / lengthSq, btScalar(-1), btScalar(1)) : btScalar(0);
    for (const btVector3& q : {mid + half * s, mid - half, mid + half})
        if (DistanceToLocalBox(box.half, q) <= threshold - kRoom) return QuickTouchResult::Touching;
    // half x e_i, unnormalised; the segment's shadow on it is a point.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        const btScalar axisSq = half[i1] * half[i1] + half[i2] * half[i2];
        if (axisSq <= kMinAxisLength * kMinAxisLength * lengthSq || axisSq == 0) continue;
        const btScalar reach = box.half[i1] * std::abs(half[i2]) + box.half[i2] * std::abs(half[i1]);
        const btScalar gap = std::abs(mid[i1] * half[i2] - mid[i2] * half[i1]) - reach;
        if (gap > 0 && gap * gap > apart * apart * axisSq) return QuickTouchResult::Apart;
    }
    return QuickTouchResult::Unknown;
}

QuickTouchResult BoxCapsule(const btBoxShape* box, const btTransform& tb, const btCapsuleShape* capsule,
                            const btTransform& tc, btScalar threshold) {
    btVector3 end(0, 0, 0);
    end[capsule->getUpAxis()] = capsule->getHalfHeight();
    // Without its margin a capsule is its core segment; the margin is its radius.
    return BoxSegment(BoxOf(box, tb), tc * end, tc * -end, threshold);
}

}  // namespace

QuickTouchResult QuickTouch(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                            const btTransform& tb, btScalar offset) {
    const btScalar threshold = a->getMargin() + b->getMargin() + offset;
    const int typeA = a->getShapeType(), typeB = b->getShapeType();
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
        return BoxBox(BoxOf(static_cast<const btBoxShape*>(a), ta), BoxOf(static_cast<const btBoxShape*>(b), tb), threshold);
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == CAPSULE_SHAPE_PROXYTYPE)
        return BoxCapsule(static_cast<const btBoxShape*>(a), ta, static_cast<const btCapsuleShape*>(b), tb, threshold);
    if (typeA == CAPSULE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
        return BoxCapsule(static_cast<const btBoxShape*>(b), tb, static_cast<const btCapsuleShape*>(a), ta, threshold);
    return QuickTouchResult::Unknown;
}

}  // namespace engine
