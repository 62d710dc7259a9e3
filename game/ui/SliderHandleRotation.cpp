#include "game/ui/SliderHandleRotation.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace game {

void SliderHandleRotation::Start() {
    rectTransform = GetComponent<engine::RectTransform>();
    if (!slider) return;
    slider->onValueChanged.AddListener([this](float value) { Apply(value); });
    Apply(slider->value());
}

// The raw value is clamped, not normalised by the slider's range.
void SliderHandleRotation::Apply(float value) {
    if (!rectTransform) return;
    rectTransform->transform()->SetLocalRotation(
        engine::Quat::Euler(0.0f, 0.0f, -kFullTurnDegrees * engine::Mathf::Clamp01(value)));
}

}  // namespace game
