#pragma once
#include "game/base/InterfaceRef.h"

namespace game {

// What the metronome's tempo follows: the difficulty's plane-speed multiplier. The difficulty,
// which sits above, implements this and sets Instance as it claims its singleton.
class TempoSource {
public:
    static inline InterfaceRef<TempoSource> Instance;

    virtual float PlaneSpeedMultiplier() const = 0;

protected:
    ~TempoSource() = default;
};

}  // namespace game
