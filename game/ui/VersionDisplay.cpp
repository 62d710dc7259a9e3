/*
 * Rebuilds the label at start and on every enable, so changed numbers appear at the next enable or
 * direct call; without an assigned text it only logs.
 */
#include "game/ui/VersionDisplay.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/base/CustomLogger.h"
#include "game/base/ReleaseController.h"

namespace game {

void VersionDisplay::Start() { UpdateVersionText(); }

void VersionDisplay::OnEnable() { UpdateVersionText(); }

void VersionDisplay::UpdateVersionText() {
    if (!versionText) {
        CustomLogger::Log("VersionDisplay", "Version Text is not assigned!");
        return;
    }
    versionText->SetText("v" + std::to_string(major) + "." + std::to_string(minor) +
                         (ReleaseController::IsRelease() ? "" : ".DEV"));
}

}  // namespace game
