/*
 * Subscribes to the button in Awake and reads soundType at each click, so a later change to it
 * takes effect.
 */
#include "game/ui/UIButtonSound.h"

#include "engine/ui/Button.h"
#include "game/presentation/UIAudioManager.h"

namespace game {

void UIButtonSound::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    button->onClick.AddListener([this] {
        if (UIAudioManager::Instance) UIAudioManager::Instance->Play(soundType);
    });
}

}  // namespace game
