#pragma once
// Internal to engine/physics.
#include <cstdint>

#include "engine/physics/BulletTypes.h"

namespace engine {

// Why QuickTouch gave its answer: the axis whose gap proved two shapes apart, or the point of one
// that lies near enough to the other. A pair tested again in the next step rarely moved enough to
// break it, so checking it again at the new poses answers with a few dot products. It holds no
// pose and no size: every check reads the shapes as they are, so an old proof can only fail to
// answer, never answer wrongly.
struct TouchProof {
    enum class Kind : std::uint8_t {
        None,
        FaceA,        // box-box: a's axis i
        FaceB,        // box-box: b's axis j
        Cross,        // box-box: a's axis i x b's axis j
        PointOfA,     // box-box: a point of a (`point`, in a's frame, inside its box) within reach of b
        PointOfB,     // box-box: the same for a point of b
        SegmentFace,  // box-capsule: the box's axis i
        SegmentCross, // box-capsule: the capsule's axis x the box's axis i
        SegmentPoint, // box-capsule: the point at `point[0]` (-1 to 1) along the capsule's core segment
    };
    Kind kind = Kind::None;
    std::uint8_t i = 0, j = 0;
    btVector3 point{0, 0, 0};
};

}  // namespace engine
