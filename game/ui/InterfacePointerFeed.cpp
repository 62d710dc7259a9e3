/*
 * Passes the primary touch, typed text and two keys from Input to the current UiSystem, then tells
 * Input whether a text field wants typing.
 */
#include "game/ui/InterfacePointerFeed.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

namespace game {

void InterfacePointerFeed::Update() {
    engine::UiSystem* ui = engine::UiSystem::Current();
    // Without an interface nothing is passed on, and the text-input wish stays as last set.
    if (!ui) return;
    const engine::TouchState& touch = engine::Input::primaryTouch();
    engine::PointerState state;
    state.position = touch.position;
    state.pressed = touch.isPressed;
    ui->SetPointerState(state);

    if (!engine::Input::typedText().empty()) ui->FeedText(engine::Input::typedText());
    if (engine::Input::GetKeyDown(engine::Key::Backspace)) ui->FeedKey(engine::UiKey::Backspace);
    if (engine::Input::GetKeyDown(engine::Key::Enter)) ui->FeedKey(engine::UiKey::Enter);
    const engine::GameObject* selected = ui->selectedGameObject();
    // No selection, a selection without an input field and an unfocused field all end in false.
    const engine::InputField* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    engine::Input::SetTextInputWanted(field && field->isFocused());
}

}  // namespace game
