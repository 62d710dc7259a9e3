/*
 * On start, activates its object's children or leaves them as they are, depending on the release
 * switch, and logs which it did.
 */
#include "game/base/EnableChildrenIfTesting.h"

#include "game/base/CustomLogger.h"
#include "game/base/ReleaseController.h"

namespace game {

void EnableChildrenIfTesting::Start() {
    if (ReleaseController::IsRelease()) {
        CustomLogger::Log("EnableChildrenIfTesting",
                          "Skipped enabling children of '" + name() + "' (not in testing mode).");
        return;
    }
    // Direct children only; with no live ReleaseController, IsRelease is false and they are
    // enabled.
    for (engine::Transform* child : transform()->children()) child->gameObject()->SetActive(true);
    CustomLogger::Log("EnableChildrenIfTesting", "Enabled all children of '" + name() + "' (testing mode).");
}

}  // namespace game
