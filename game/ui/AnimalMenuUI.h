#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// One entry of the collection list: the hatched or the unhatched panel.
class AnimalMenuUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> unhatchedPanel;
    engine::Ref<engine::GameObject> hatchedPanel;

    void SetHatchState(bool isHatched);
};

}  // namespace game
