#pragma once
#include "game/base/InterfaceRef.h"

namespace game {

// The control setting's say in the egg's steering, which sits above the menus: the steering
// implements this and sets Instance as it claims its singleton.
class SteeringControls {
public:
    static inline InterfaceRef<SteeringControls> Instance;

    virtual void UseSwipe() = 0;
    virtual void UseGyro() = 0;

protected:
    ~SteeringControls() = default;
};

}  // namespace game
