#pragma once
// Internal to engine/physics.
#include "engine/physics/BulletTypes.h"

namespace engine {

enum class QuickTouchResult { Apart, Touching, Unknown };

// Whether two convex shapes come within `offset` of each other, measured as GJK measures them
// (the shapes without their margins, then the margins taken off the distance), answered with a
// separating-axis test for box-box and box-capsule pairs. Only answers that hold with room to spare
// are given; a pair near the threshold, or of other shapes, is Unknown and left to GJK. Triggers
// test every box of the field against the player's boxes each step, so this is most of a step.
QuickTouchResult QuickTouch(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                            const btTransform& tb, btScalar offset);

}  // namespace engine
