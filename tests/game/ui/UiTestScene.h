#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/progression/SaveData.h"
#include "game/progression/SaveManager.h"
#include "tests/game/run/RunTestScene.h"

namespace uitest {

// Restarts the real scene from a save the caller changed, as the next start of the game would
// read it. The terms count as accepted, so their popup stays away.
inline void RestartWithSave(RunTestScene& s, const std::function<void(game::SaveData&)>& change = {}) {
    game::SaveData& save = game::SaveManager::Instance->currentSaveData;
    save.settings.GDPRConsent = true;
    if (change) change(save);
    game::SaveManager::Instance->SaveGame();
    s.engine.RequestSceneReload();
    s.Frame();
    s.PlayThroughOpening();
}

inline void RestartWithSettings(RunTestScene& s, const std::function<void(game::SettingsData&)>& change = {}) {
    RestartWithSave(s, [&](game::SaveData& save) {
        if (change) change(save.settings);
    });
}

// A save in which exactly the named animals have hatched.
inline void RestartWithHatched(RunTestScene& s, const std::vector<std::string>& ids, float best = 0.0f) {
    RestartWithSave(s, [&](game::SaveData& save) {
        save.animalData.clear();
        for (const std::string& id : ids) save.animalData.push_back({id, "", true});
        save.highestScoreEver = best;
    });
}

}  // namespace uitest
