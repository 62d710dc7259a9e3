#pragma once
#include <functional>

#include "game/progression/SaveData.h"
#include "game/progression/SaveManager.h"
#include "tests/game/run/RunTestScene.h"

namespace uitest {

// Restarts the real scene from a save whose settings the caller changed, as the next start of the
// game would read them. The terms count as accepted, so their popup stays away.
inline void RestartWithSettings(RunTestScene& s, const std::function<void(game::SettingsData&)>& change = {}) {
    game::SettingsData& settings = game::SaveManager::Instance->currentSaveData.settings;
    settings.GDPRConsent = true;
    if (change) change(settings);
    game::SaveManager::Instance->SaveGame();
    s.engine.RequestSceneReload();
    s.Frame();
    s.Frame();
}

}  // namespace uitest
