#pragma once
// Internal to engine/physics.
#include "engine/physics/TouchProof.h"

namespace engine {

// The proofs of the last trigger answers about one collider, one for each of the last two
// colliders that tested it: the player's boxes move a little each step and test the same
// obstacles again, and most answers still hold. A proof is always checked again before it is
// used, so an old or mismatched one costs a full test, never a wrong answer.
class TouchMemo {
public:
    // The proof kept for `tester`; a slot is made for it, giving up the older one, when there is none.
    TouchProof& For(const void* tester) {
        if (slots_[0].tester == tester) return slots_[0].proof;
        if (slots_[1].tester == tester) return slots_[1].proof;
        slots_[1] = slots_[0];
        slots_[0] = Slot{tester, {}};
        return slots_[0].proof;
    }

private:
    struct Slot {
        const void* tester = nullptr;
        TouchProof proof;
    };
    Slot slots_[2];
};

}  // namespace engine
