#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class RectTransform;
}

namespace game {

// Sinks the button's top part while it is pressed and lets it come back up a moment after the
// release, on real time.
class ButtonPressAnimation : public engine::Component,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IPointerExitHandler {
public:
    static constexpr float kRestingY = 24.5f;
    static constexpr float kPressedY = 6.4f;

    engine::Ref<engine::RectTransform> buttonTopPart;  // unset: the direct child "ButtonTopPart"
    float moveDuration = 0.1f;
    float pressedPause = 0.1f;

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

private:
    void StartReturn();
    engine::Routine MoveTo(engine::Vector2 target, float duration);
    engine::Routine PauseThenReturn();

    engine::Vector2 originalPosition{0.0f};
    engine::Vector2 pressedPosition{0.0f};
    engine::RoutineHandle currentCoroutine;
};

}  // namespace game
