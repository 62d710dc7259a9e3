#include "game/presentation/ClickableMesh.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/base/CustomLogger.h"

namespace game {

namespace {

// Whether the touch is over an element of the interface. The interface takes the pointer one
// frame late, so its own hover state would miss the first frame of a touch; asking for the
// element under the touch's position answers for this frame.
bool OverInterface(const engine::TouchState& touch) {
    engine::UiSystem* ui = engine::UiSystem::Current();
    return ui && ui->RaycastTop(touch.position) != nullptr;
}

}  // namespace

void ClickableMesh::Update() {
    if (!engine::Input::touchscreenPresent()) return;
    const engine::TouchState& touch = engine::Input::primaryTouch();
    // Only a touch's beginning and end count; the other phases change nothing.
    if (touch.phase != engine::TouchPhase::Began && touch.phase != engine::TouchPhase::Ended) return;
    if (OverInterface(touch)) return;
    if (touch.phase == engine::TouchPhase::Began) {
        touchStartPos = touch.position;
        touchStartTime = engine::Time::time();
        isTouchActive = true;
    } else if (touch.phase == engine::TouchPhase::Ended && isTouchActive) {
        const float held = engine::Time::time() - touchStartTime;
        if (held <= maxTapDuration && glm::distance(touchStartPos, touch.position) <= maxTapMovement)
            CastTap(touch.position);
        isTouchActive = false;
    }
}

void ClickableMesh::CastTap(const engine::Vector2& screenPosition) {
    if (!cam) {
        CustomLogger::Log("ClickableMesh", "No camera to cast the tap from on " + gameObject()->name());
        return;
    }
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(screenPosition), hit)) return;
    // A hit on a child or a parent is another object's tap.
    if (hit.transform != transform()) return;
    CustomLogger::Log("ClickableMesh", "Tapped on " + gameObject()->name());
    onClick.Invoke();
}

}  // namespace game
