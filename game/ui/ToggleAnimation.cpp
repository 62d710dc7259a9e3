#include "game/ui/ToggleAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace game {

void ToggleAnimation::Awake() {
    if (!animator) animator = GetComponent<engine::Animator>();
    if (!toggle) toggle = GetComponent<engine::Toggle>();
    if (toggle) toggle->onValueChanged.AddListener([this](bool isOn) { OnToggleChanged(isOn); });
    RefreshToggleImage();
}

void ToggleAnimation::OnEnable() { RefreshToggleImage(); }

void ToggleAnimation::RefreshToggleImage() {
    auto* image = GetComponent<engine::Image>();
    if (!image || !toggle) return;
    image->sprite = toggle->isOn() ? toggleOn : toggleOff;
}

// The image is left as it is here: it follows the toggle only at creation and on enable.
void ToggleAnimation::OnToggleChanged(bool isOn) {
    if (animator) animator->Play(isOn ? animationName : animationName_reverse);
}

}  // namespace game
