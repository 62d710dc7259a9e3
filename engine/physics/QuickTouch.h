#pragma once
// Internal to engine/physics.
#include "engine/physics/BulletTypes.h"
#include "engine/physics/TouchProof.h"

namespace engine {

enum class QuickTouchResult { Apart, Touching, Unknown };

// Whether two convex shapes come within `offset` of each other, measured as GJK measures them
// (the shapes without their margins, then the margins taken off the distance), answered with a
// separating-axis test for box-box and box-capsule pairs. Only answers that hold with room to spare
// are given; a pair near the threshold, or of other shapes, is Unknown and left to GJK. Triggers
// test every box of the field against the player's boxes each step, so this is most of a step.
// With `proof`, an answer also says what proved it (Kind::None is left alone on Unknown).
QuickTouchResult QuickTouch(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                            const btTransform& tb, btScalar offset, TouchProof* proof = nullptr);

// Checks a proof that QuickTouch made for the same two shapes, in the same order, at their present
// poses and sizes: its answer while it still holds with the same room to spare, Unknown once not.
// With an answer, `slack` (when given) is how far the points of the two shapes may move in all,
// from these poses and at these sizes, before the answer could change (it may be zero or below).
QuickTouchResult QuickTouchAgain(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                                 const btTransform& tb, btScalar offset, const TouchProof& proof,
                                 btScalar* slack = nullptr);

// Whether two convex shapes of any kind are surely more than `offset` apart, margins included:
// each lies inside its own bounds, turned with it, and those two boxes are shown apart with room to
// spare. False says nothing. Solid pairs whose bounds meet in the tree but whose shapes stand
// clear of each other skip the whole contact algorithm with it.
bool BoundsApart(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
                 btScalar offset);

}  // namespace engine
