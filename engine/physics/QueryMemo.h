#pragma once
// Internal to engine/physics.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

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
    };

    bool valid = false;
    std::size_t listIndex = SIZE_MAX;  // in the world's list of kept memos
    btDbvtVolume reach;                // the bounds of the walk, margin included
    std::vector<Candidate> candidates;  // Touch ones sorted by pair, then the others
};

}  // namespace engine
