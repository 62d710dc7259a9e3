#include "game/ui/InterfacePointerFeed.h"

#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace game {

void InterfacePointerFeed::Update() {
    engine::UiSystem* ui = engine::UiSystem::Current();
    if (!ui) return;
    const engine::TouchState& touch = engine::Input::primaryTouch();
    engine::PointerState state;
    state.position = touch.position;
    state.pressed = touch.isPressed;
    ui->SetPointerState(state);
}

}  // namespace game
