/*
 * Stores where and when the pointer went down and judges the press only when it comes up.
 */
#include "game/ui/SmartUIButton.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"

namespace game {

void SmartUIButton::OnPointerDown(engine::PointerEventData& eventData) {
    startTouchPos = eventData.position;
    startTime = engine::Time::time();
}

void SmartUIButton::OnPointerUp(engine::PointerEventData& eventData) {
    const float held = engine::Time::time() - startTime;
    // Only the two end points are compared, so a pointer that strays and returns still passes.
    if (held <= maxTapDuration && glm::distance(startTouchPos, eventData.position) <= maxTapMovement)
        onSmartClick.Invoke();
}

}  // namespace game
