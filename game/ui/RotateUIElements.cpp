/*
 * Gathers the rects to turn once at start, if asked to and none are listed, then applies one
 * shared step to them every frame.
 */
#include "game/ui/RotateUIElements.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace game {

void RotateUIElements::Start() {
    if (!autoPopulate || !uiElements.empty()) return;
    for (engine::RectTransform* rt : GetComponentsInChildren<engine::RectTransform>(false)) uiElements.emplace_back(rt);
}

void RotateUIElements::Update() {
    // At the default 90 degrees per second, a frame of 0.02 s turns each element by 1.8 degrees.
    const engine::Vector3 step = rotationSpeed * engine::Time::unscaledDeltaTime();
    for (const auto& element : uiElements)
        if (element) element->transform()->Rotate(step);
    if (extraTransform) extraTransform->Rotate(step);
}

}  // namespace game
