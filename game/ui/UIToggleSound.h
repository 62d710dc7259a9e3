#pragma once
#include "engine/core/Component.h"
#include "game/presentation/UISoundType.h"

namespace game {

// Plays its interface sound on every change, on or off, of the toggle on its own object.
class UIToggleSound : public engine::Component {
public:
    UISoundType soundType = UISoundType::ButtonClick;

    void Awake() override;
};

}  // namespace game
