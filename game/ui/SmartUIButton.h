#pragma once
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace game {

// An interface element that answers only a short, still tap: onSmartClick is raised when the
// pointer comes up at most maxTapDuration seconds of game time and maxTapMovement pixels from
// where it went down (both inclusive). While the game is paused every press is short enough.
class SmartUIButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::UiEvent<> onSmartClick;
    float maxTapDuration = 0.2f;
    float maxTapMovement = 10.0f;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

private:
    engine::Vector2 startTouchPos{0.0f};
    float startTime = 0.0f;
};

}  // namespace game
