#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace game {

// A 40 ms tick for every click of the button on its own object.
class ButtonHapticController : public engine::Component {
public:
    void Awake() override;

private:
    void OnClicked();

    engine::Ref<engine::Button> button;
};

}  // namespace game
