#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/playfield/SingleObjectActiveController.h"
#include "game/playfield/SingleObjectScaleController.h"

namespace game {

// Steps the main-menu objects aside when a run starts and puts them back a moment later, through
// the scale and active controllers on its own object.
class ObjectStateManager : public engine::Component {
public:
    static inline engine::Ref<ObjectStateManager> Instance;

    std::vector<engine::Ref<SingleObjectScaleController>> scaleControllers;
    std::vector<engine::Ref<SingleObjectActiveController>> activeControllers;

    void Awake() override;

    void DeactivateAndScaleDown();
    void ResetAndActivate();
};

}  // namespace game
