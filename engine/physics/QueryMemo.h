#pragma once
// Internal to engine/physics.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Collider;

// What the tree walk of a collider that is tested every step (the player's boxes, which move with
// it) met within a margin around its bounds, with what cannot change about each pair worked out
// once. While the bounds stay inside the margin and no tree box that could matter is added, set
// into the margin or removed, a step goes through these instead of walking the tree. Each tree box
// is still compared with the bounds as the walk compares it, so the same objects are met.
//
// A Touch candidate also keeps its last answer with the distance by which it held: the answer
// stands while the owner travels less than that. The other side cannot have moved meanwhile: a
// tree box set anywhere in the margin drops the memo, and every pose given to an object comes with
// its tree box set.
struct QueryMemo {
    enum class Kind : std::uint8_t {
        Touch,  // a trigger pair of two convex colliders' own objects: answered by ConvexTouching
        Other,  // anything else: the step's whole narrow test
    };
    struct Candidate {
        btDbvtProxy* proxy;
        btCollisionObject* other;
        Collider* a;  // Touch: the pair in the order that it is kept (a's id below b's)
        Collider* b;
        std::uint64_t ka, kb;
        Kind kind;
        bool counts;   // Touch: the pair passes the layer matrix and would be kept when touching
        bool trigger;  // Touch: the pair raises trigger callbacks
        // Touch: the last answer stands while the owner's travel stays below this.
        bool touching = false;
        double standsUntil = -1;
    };

    // How far the owner could have moved, in all, since its first step here: each pose seen adds
    // a bound of how far any point within `radius` of its origin went since the one before.
    double Travel(const btTransform& pose, btScalar radius) {
        if (!travelStarted) {
            travelStarted = true;
            lastPose = pose;
            return travel;
        }
        double turned = 0, moved = 0;
        for (int i = 0; i < 3; ++i) {
            moved += std::abs(double(pose.getOrigin()[i]) - double(lastPose.getOrigin()[i]));
            for (int j = 0; j < 3; ++j) turned += std::abs(double(pose.getBasis()[i][j]) - double(lastPose.getBasis()[i][j]));
        }
        travel += moved + turned * double(radius);
        lastPose = pose;
        return travel;
    }
    // The owner's shape changed: none of its answers is known to stand.
    void ShapeChanged() {
        for (Candidate& c : candidates) c.standsUntil = -1;
    }

    bool valid = false;
    std::size_t listIndex = SIZE_MAX;  // in the world's list of kept memos
    btDbvtVolume reach;                // the bounds of the walk, margin included
    std::vector<Candidate> candidates;  // Touch ones sorted by pair, then the others
    double travel = 0;
    bool travelStarted = false;
    btTransform lastPose;
};

}  // namespace engine
