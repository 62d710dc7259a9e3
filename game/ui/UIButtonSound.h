#pragma once
#include "engine/core/Component.h"
#include "game/presentation/UISoundType.h"

namespace game {

// Plays its interface sound on every click of the button on its own object.
class UIButtonSound : public engine::Component {
public:
    UISoundType soundType = UISoundType::ButtonClick;

    void Awake() override;
};

}  // namespace game
