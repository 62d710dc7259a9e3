#include "engine/physics/QuickTouch.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Answers closer than this to the threshold are left to GJK, whose own accuracy is about 1e-4.
constexpr btScalar kRoom = 1e-3f;
// Cross axes of nearly parallel edges are skipped: their direction is too unsure to measure along.
constexpr btScalar kMinAxisLength = 1e-3f;

using Kind = TouchProof::Kind;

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

btVector3 ToWorld(const Box& box, const btVector3& local) {
    btVector3 p = box.centre;
    for (int i = 0; i < 3; ++i) p += box.axis[i] * local[i];
    return p;
}

// The point of a box nearest to a local point.
btVector3 ClampToBox(const btVector3& half, const btVector3& local) {
    btVector3 c(0, 0, 0);
    for (int i = 0; i < 3; ++i) c[i] = std::clamp(local[i], -half[i], half[i]);
    return c;
}

// Distance from a point in a box's frame to the box.
btScalar DistanceToLocalBox(const btVector3& half, const btVector3& p) {
    btVector3 outside(0, 0, 0);
    for (int i = 0; i < 3; ++i) outside[i] = std::max(std::abs(p[i]) - half[i], btScalar(0));
    return outside.length();
}

// b's axes and the centres' offset in a's frame: r[i][j] = a_i . b_j, t = a's view of b's centre.
struct Frames {
    btScalar r[3][3], ar[3][3], t[3];
    Frames(const Box& a, const Box& b) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                r[i][j] = a.axis[i].dot(b.axis[j]);
                ar[i][j] = std::abs(r[i][j]);
            }
        const btVector3 d = b.centre - a.centre;
        for (int i = 0; i < 3; ++i) t[i] = d.dot(a.axis[i]);
    }
    btScalar FaceGapA(const Box& a, const Box& b, int i) const {
        const btScalar rb = b.half[0] * ar[i][0] + b.half[1] * ar[i][1] + b.half[2] * ar[i][2];
        return std::abs(t[i]) - a.half[i] - rb;
    }
    btScalar FaceGapB(const Box& a, const Box& b, int j) const {
        const btScalar ra = a.half[0] * ar[0][j] + a.half[1] * ar[1][j] + a.half[2] * ar[2][j];
        const btScalar tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        return std::abs(tj) - ra - b.half[j];
    }
    // a_i x b_j, unnormalised: its length is sqrt(1 - r[i][j]^2), so the gap is compared with the
    // threshold times that length.
    bool CrossGap(const Box& a, const Box& b, int i, int j, btScalar& gap, btScalar& lengthSq) const {
        lengthSq = 1 - r[i][j] * r[i][j];
        if (lengthSq < kMinAxisLength * kMinAxisLength) return false;
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
        const btScalar ra = a.half[i1] * ar[i2][j] + a.half[i2] * ar[i1][j];
        const btScalar rb = b.half[j1] * ar[i][j2] + b.half[j2] * ar[i][j1];
        gap = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) - ra - rb;
        return true;
    }
    bool CrossApart(const Box& a, const Box& b, int i, int j, btScalar apart) const {
        btScalar gap, lengthSq;
        return CrossGap(a, b, i, j, gap, lengthSq) && gap > 0 && gap * gap > apart * apart * lengthSq;
    }
};

// Whether the point of `from` at `local` (its frame) is within `reach` of box `to`.
bool PointReaches(const Box& from, const btVector3& local, const Box& to, btScalar reach) {
    return DistanceToLocalBox(to.half, ToLocal(to, ToWorld(from, local))) <= reach;
}

QuickTouchResult Proved(TouchProof* proof, QuickTouchResult result, Kind kind, int i = 0, int j = 0,
                        const btVector3& point = btVector3(0, 0, 0)) {
    if (proof) {
        proof->kind = kind;
        proof->i = static_cast<std::uint8_t>(i);
        proof->j = static_cast<std::uint8_t>(j);
        proof->point = point;
    }
    return result;
}

// The gap between two shadows on a unit axis is a lower bound of the distance, so a gap wider
// than the threshold proves the shapes apart; a point of one shape near enough to the other
// proves that they touch. Both proofs are sound, so their order only decides how soon one is met:
// the face axes first, then the points, then the cross axes.
QuickTouchResult BoxBox(const Box& a, const Box& b, btScalar threshold, TouchProof* proof) {
    const btScalar apart = threshold + kRoom;
    const Frames f(a, b);
    for (int i = 0; i < 3; ++i)
        if (f.FaceGapA(a, b, i) > apart) return Proved(proof, QuickTouchResult::Apart, Kind::FaceA, i);
    for (int j = 0; j < 3; ++j)
        if (f.FaceGapB(a, b, j) > apart) return Proved(proof, QuickTouchResult::Apart, Kind::FaceB, 0, j);
    // The point of each box nearest the other's centre.
    const btVector3 ofB = ClampToBox(b.half, ToLocal(b, a.centre));
    if (PointReaches(b, ofB, a, threshold - kRoom)) return Proved(proof, QuickTouchResult::Touching, Kind::PointOfB, 0, 0, ofB);
    const btVector3 ofA = ClampToBox(a.half, ToLocal(a, b.centre));
    if (PointReaches(a, ofA, b, threshold - kRoom)) return Proved(proof, QuickTouchResult::Touching, Kind::PointOfA, 0, 0, ofA);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (f.CrossApart(a, b, i, j, apart)) return Proved(proof, QuickTouchResult::Apart, Kind::Cross, i, j);
    return QuickTouchResult::Unknown;
}

// A segment in a box's frame: from mid - half to mid + half.
struct Segment {
    btVector3 mid, half;
    Segment(const Box& box, const btVector3& p0, const btVector3& p1)
        : mid(ToLocal(box, (p0 + p1) * btScalar(0.5))) {
        const btVector3 d = (p1 - p0) * btScalar(0.5);
        half = btVector3(d.dot(box.axis[0]), d.dot(box.axis[1]), d.dot(box.axis[2]));
    }
    btScalar FaceGap(const Box& box, int i) const { return std::abs(mid[i]) - box.half[i] - std::abs(half[i]); }
    // half x e_i, unnormalised; the segment's shadow on it is a point.
    bool CrossGap(const Box& box, int i, btScalar& gap, btScalar& axisSq) const {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        axisSq = half[i1] * half[i1] + half[i2] * half[i2];
        if (axisSq <= kMinAxisLength * kMinAxisLength * half.length2() || axisSq == 0) return false;
        const btScalar reach = box.half[i1] * std::abs(half[i2]) + box.half[i2] * std::abs(half[i1]);
        gap = std::abs(mid[i1] * half[i2] - mid[i2] * half[i1]) - reach;
        return true;
    }
    bool CrossApart(const Box& box, int i, btScalar apart) const {
        btScalar gap, axisSq;
        return CrossGap(box, i, gap, axisSq) && gap > 0 && gap * gap > apart * apart * axisSq;
    }
    bool PointReaches(const Box& box, btScalar s, btScalar reach) const {
        return DistanceToLocalBox(box.half, mid + half * s) <= reach;
    }
};

// As BoxBox, for a box and a segment.
QuickTouchResult BoxSegment(const Box& box, const Segment& seg, btScalar threshold, TouchProof* proof) {
    const btScalar apart = threshold + kRoom;
    for (int i = 0; i < 3; ++i)
        if (seg.FaceGap(box, i) > apart) return Proved(proof, QuickTouchResult::Apart, Kind::SegmentFace, i);
    // The segment's point nearest the box's centre, and its ends.
    const btScalar lengthSq = seg.half.length2();
    const btScalar s = lengthSq > 0 ? std::clamp(-seg.mid.dot(seg.half) / lengthSq, btScalar(-1), btScalar(1)) : btScalar(0);
    for (const btScalar at : {s, btScalar(-1), btScalar(1)})
        if (seg.PointReaches(box, at, threshold - kRoom))
            return Proved(proof, QuickTouchResult::Touching, Kind::SegmentPoint, 0, 0, btVector3(at, 0, 0));
    for (int i = 0; i < 3; ++i)
        if (seg.CrossApart(box, i, apart)) return Proved(proof, QuickTouchResult::Apart, Kind::SegmentCross, i);
    return QuickTouchResult::Unknown;
}

// Without its margin a capsule is its core segment; the margin is its radius.
Segment SegmentOf(const Box& box, const btCapsuleShape* capsule, const btTransform& tc) {
    btVector3 end(0, 0, 0);
    end[capsule->getUpAxis()] = capsule->getHalfHeight();
    return Segment(box, tc * end, tc * -end);
}

// Both entry points: one shape order for each pair of types, so that a proof made for a pair is
// checked the same way.
template <class BoxBoxFn, class BoxSegmentFn>
QuickTouchResult ByShapes(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
                          BoxBoxFn boxBox, BoxSegmentFn boxSegment) {
    const int typeA = a->getShapeType(), typeB = b->getShapeType();
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
        return boxBox(BoxOf(static_cast<const btBoxShape*>(a), ta), BoxOf(static_cast<const btBoxShape*>(b), tb));
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == CAPSULE_SHAPE_PROXYTYPE) {
        const Box box = BoxOf(static_cast<const btBoxShape*>(a), ta);
        return boxSegment(box, SegmentOf(box, static_cast<const btCapsuleShape*>(b), tb));
    }
    if (typeA == CAPSULE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE) {
        const Box box = BoxOf(static_cast<const btBoxShape*>(b), tb);
        return boxSegment(box, SegmentOf(box, static_cast<const btCapsuleShape*>(a), ta));
    }
    return QuickTouchResult::Unknown;
}

// Checks a proof again: the same formulas at the new poses, except that a point is carried
// straight from one shape's frame into the other's (any sound proof will do, not only the one that
// the whole test would find first). Kept inline: most checks in a step are of points.
//
struct PointInBox {
    btScalar outsideSq;  // squared distance from the box
    btScalar depth;      // inside it: the distance to its nearest face
};

// With `slack`, an answer also says by how much its inequality holds, as a distance: a point's
// room within reach (its depth inside the other shape included), or a separating gap beyond the
// threshold, on a unit axis. No point of either shape can move that far without the other answer
// becoming possible, so while the two together move less, the answer stands. Rounding at these coordinates is taken off it.
struct Answer {
    btScalar* slack;
    btScalar rounding;

    // A point's squared distance from a box, and how deep inside it lies (when it does).
    QuickTouchResult Touching(const PointInBox& at, btScalar reach) const {
        if (reach < 0 || !(at.outsideSq <= reach * reach)) return QuickTouchResult::Unknown;
        if (slack) *slack = reach + (at.outsideSq > 0 ? -std::sqrt(at.outsideSq) : at.depth) - rounding;
        return QuickTouchResult::Touching;
    }
    // `gap` along an axis of squared length `lengthSq`.
    QuickTouchResult Apart(bool holds, btScalar gap, btScalar lengthSq, btScalar apart) const {
        if (!holds) return QuickTouchResult::Unknown;
        if (slack) *slack = (lengthSq == 1 ? gap : gap / std::sqrt(lengthSq)) - apart - rounding;
        return QuickTouchResult::Apart;
    }
};

// Float rounding of the formulas above at these poses and sizes: a few units in the last place of
// the largest coordinate met.
btScalar RoundingAt(const btTransform& ta, const btTransform& tb, const btVector3& halfA, const btVector3& halfB) {
    const auto largest = [](const btVector3& v) { return v.absolute()[v.absolute().maxAxis()]; };
    const btScalar size = std::max({largest(ta.getOrigin()), largest(tb.getOrigin()), largest(halfA) + largest(halfB), btScalar(1)});
    return size * btScalar(1e-5);
}

[[gnu::always_inline]] inline PointInBox PointToBox(const btTransform& from, const btVector3& local, const btTransform& to,
                                                    const btVector3& toHalf) {
    const btVector3 beyond = ((from(local) - to.getOrigin()) * to.getBasis()).absolute() - toHalf;
    btVector3 outside = beyond;
    outside.setMax(btVector3(0, 0, 0));
    return {outside.length2(), -beyond[beyond.maxAxis()]};
}

[[gnu::always_inline]] inline btVector3 ClampedInto(const btVector3& half, const btVector3& p) {
    return btVector3(std::min(std::max(p[0], -half[0]), half[0]), std::min(std::max(p[1], -half[1]), half[1]),
                     std::min(std::max(p[2], -half[2]), half[2]));
}

QuickTouchResult BoxBoxAgain(const btBoxShape* a, const btTransform& ta, const btBoxShape* b, const btTransform& tb,
                             btScalar threshold, const TouchProof& proof, btScalar* slack) {
    const btScalar apart = threshold + kRoom;
    const btVector3& halfA = a->getHalfExtentsWithoutMargin();
    const btVector3& halfB = b->getHalfExtentsWithoutMargin();
    const Answer answer{slack, slack ? RoundingAt(ta, tb, halfA, halfB) : btScalar(0)};
    switch (proof.kind) {
        // The point clamped again: the box may have shrunk since.
        case Kind::PointOfA:
            return answer.Touching(PointToBox(ta, ClampedInto(halfA, proof.point), tb, halfB), threshold - kRoom);
        case Kind::PointOfB:
            return answer.Touching(PointToBox(tb, ClampedInto(halfB, proof.point), ta, halfA), threshold - kRoom);
        case Kind::FaceA:
        case Kind::FaceB: {
            const Box x = BoxOf(a, ta), y = BoxOf(b, tb);
            const Frames f(x, y);
            const btScalar gap = proof.kind == Kind::FaceA ? f.FaceGapA(x, y, proof.i) : f.FaceGapB(x, y, proof.j);
            return answer.Apart(gap > apart, gap, 1, apart);
        }
        case Kind::Cross: {
            const Box x = BoxOf(a, ta), y = BoxOf(b, tb);
            const Frames f(x, y);
            btScalar gap = 0, lengthSq = 1;
            const bool holds = f.CrossGap(x, y, proof.i, proof.j, gap, lengthSq) && gap > 0 && gap * gap > apart * apart * lengthSq;
            return answer.Apart(holds, gap, lengthSq, apart);
        }
        default: return QuickTouchResult::Unknown;
    }
}

QuickTouchResult BoxCapsuleAgain(const btBoxShape* box, const btTransform& tb, const btCapsuleShape* capsule,
                                 const btTransform& tc, btScalar threshold, const TouchProof& proof, btScalar* slack) {
    const btScalar apart = threshold + kRoom;
    const btVector3& half = box->getHalfExtentsWithoutMargin();
    const btScalar core = capsule->getHalfHeight();
    const Answer answer{slack, slack ? RoundingAt(tb, tc, half, btVector3(core, core, core)) : btScalar(0)};
    switch (proof.kind) {
        case Kind::SegmentPoint: {
            // The point at s runs from the end at +axis (s = -1) to the end at -axis (s = 1).
            btVector3 local(0, 0, 0);
            local[capsule->getUpAxis()] = -std::clamp(proof.point[0], btScalar(-1), btScalar(1)) * core;
            return answer.Touching(PointToBox(tc, local, tb, half), threshold - kRoom);
        }
        case Kind::SegmentFace: {
            const Box b = BoxOf(box, tb);
            const btScalar gap = SegmentOf(b, capsule, tc).FaceGap(b, proof.i);
            return answer.Apart(gap > apart, gap, 1, apart);
        }
        case Kind::SegmentCross: {
            const Box b = BoxOf(box, tb);
            btScalar gap = 0, axisSq = 1;
            const bool holds = SegmentOf(b, capsule, tc).CrossGap(b, proof.i, gap, axisSq) && gap > 0 && gap * gap > apart * apart * axisSq;
            return answer.Apart(holds, gap, axisSq, apart);
        }
        default: return QuickTouchResult::Unknown;
    }
}

}  // namespace

QuickTouchResult QuickTouch(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                            const btTransform& tb, btScalar offset, TouchProof* proof) {
    const btScalar threshold = a->getMargin() + b->getMargin() + offset;
    return ByShapes(
        a, ta, b, tb, [&](const Box& x, const Box& y) { return BoxBox(x, y, threshold, proof); },
        [&](const Box& box, const Segment& seg) { return BoxSegment(box, seg, threshold, proof); });
}

namespace {

// A shape's own bounds, margin included, as a box about its middle.
Box BoundsOf(const btConvexShape* s, const btTransform& t) {
    btVector3 lo, hi;
    s->getAabb(btTransform::getIdentity(), lo, hi);
    const btMatrix3x3& m = t.getBasis();
    return {t((lo + hi) * btScalar(0.5)), {m.getColumn(0), m.getColumn(1), m.getColumn(2)}, (hi - lo) * btScalar(0.5)};
}

// The contact algorithm reports points up to a few centimetres apart: bounds this much clearer
// than the offset leave it nothing to report, whatever its accuracy.
constexpr btScalar kBoundsRoom = 0.01f;

}  // namespace

bool BoundsApart(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
                 btScalar offset) {
    return BoxBox(BoundsOf(a, ta), BoundsOf(b, tb), offset + kBoundsRoom, nullptr) == QuickTouchResult::Apart;
}

QuickTouchResult QuickTouchAgain(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                                 const btTransform& tb, btScalar offset, const TouchProof& proof, btScalar* slack) {
    if (proof.kind == Kind::None) return QuickTouchResult::Unknown;
    const int typeA = a->getShapeType(), typeB = b->getShapeType();
    // Boxes and capsules keep Bullet's own margin: read it without the virtual call.
    if ((typeA != BOX_SHAPE_PROXYTYPE && typeA != CAPSULE_SHAPE_PROXYTYPE) ||
        (typeB != BOX_SHAPE_PROXYTYPE && typeB != CAPSULE_SHAPE_PROXYTYPE))
        return QuickTouchResult::Unknown;
    const btScalar threshold = static_cast<const btConvexInternalShape*>(a)->getMarginNV() +
                               static_cast<const btConvexInternalShape*>(b)->getMarginNV() + offset;
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
        return BoxBoxAgain(static_cast<const btBoxShape*>(a), ta, static_cast<const btBoxShape*>(b), tb, threshold, proof, slack);
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == CAPSULE_SHAPE_PROXYTYPE)
        return BoxCapsuleAgain(static_cast<const btBoxShape*>(a), ta, static_cast<const btCapsuleShape*>(b), tb, threshold, proof, slack);
    if (typeA == CAPSULE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
        return BoxCapsuleAgain(static_cast<const btBoxShape*>(b), tb, static_cast<const btCapsuleShape*>(a), ta, threshold, proof, slack);
    return QuickTouchResult::Unknown;
}

}  // namespace engine
