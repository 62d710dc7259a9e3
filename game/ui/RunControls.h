#pragma once
#include "game/base/InterfaceRef.h"

namespace game {

// What the menus and the HUD ask of the run's conductor, which sits above them: it implements this
// and sets Instance as it claims its singleton.
class RunControls {
public:
    static inline InterfaceRef<RunControls> Instance;

    virtual void EnableGameStartButton() = 0;
    virtual void DisableGameStartButton() = 0;
    virtual float GetTimeSurvived() const = 0;

protected:
    ~RunControls() = default;
};

}  // namespace game
