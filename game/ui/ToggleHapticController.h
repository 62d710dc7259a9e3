#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Toggle;
}

namespace game {

// A 40 ms tick for every change of the toggle on its own object, from a touch or from code.
class ToggleHapticController : public engine::Component {
public:
    void Awake() override;

private:
    void OnValueChanged(bool isOn);

    engine::Ref<engine::Toggle> toggle;
};

}  // namespace game
