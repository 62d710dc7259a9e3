/*
 * Turns a new press into at most one log line. Update takes the screen point from the touch or,
 * failing that, the mouse, and Describe tests the interface before the 3D scene, so an object
 * covered by a panel is not reported as hit.
 */
#include "game/diagnostics/ZMyClickDebugger.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/UiSystem.h"
#include "game/base/CustomLogger.h"

namespace game {

namespace {

std::string PointText(const engine::Vector2& p) {
    return "(" + engine::NumberFormat::Fixed(p.x, 2) + ", " + engine::NumberFormat::Fixed(p.y, 2) + ")";
}

}  // namespace

void ZMyClickDebugger::Update() {
    engine::Vector2 p(0.0f);
    // On the desktop the mouse also drives the primary touch: one press is reported once.
    if (engine::Input::touchscreenPresent() && engine::Input::primaryTouch().wasPressedThisFrame)
        p = engine::Input::primaryTouch().position;
    else if (engine::Input::mousePresent() && engine::Input::GetMouseButtonDown(0))
        p = engine::Input::mousePosition();
    else
        return;
    const std::string line = Describe(p);
    if (!line.empty()) CustomLogger::Log("ZMyClickDebugger", line);
}

std::string ZMyClickDebugger::Describe(const engine::Vector2& p) {
    if (engine::UiSystem* ui = engine::UiSystem::Current(); ui && ui->RaycastTop(p))
        return "[ClickDebugger] Clicked on UI at " + PointText(p);
    // Checked after the interface, so presses on panels are still described without a camera. The
    // empty result tells Update to log nothing more, as the missing camera has been reported here.
    if (!camToDebug) {
        missingCameraLog_.Missing("ZMyClickDebugger", "No camToDebug on " + name() + ".");
        return {};
    }
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(camToDebug->ScreenPointToRay(p), hit) && hit.collider)
        return "[ClickDebugger] Clicked on 3D object: " + hit.collider->gameObject()->name();
    // Also reached when the ray reports a hit that carries no collider.
    return "[ClickDebugger] Clicked on empty space at " + PointText(p);
}

}  // namespace game
