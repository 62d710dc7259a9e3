/*
 * Subscribes to the toggle in Awake; the new value is ignored, so both directions play the same
 * soundType.
 */
#include "game/ui/UIToggleSound.h"

#include "engine/ui/Toggle.h"
#include "game/presentation/UIAudioManager.h"

namespace game {

void UIToggleSound::Awake() {
    auto* toggle = GetComponent<engine::Toggle>();
    if (!toggle) return;
    toggle->onValueChanged.AddListener([this](bool) {
        if (UIAudioManager::Instance) UIAudioManager::Instance->Play(soundType);
    });
}

}  // namespace game
