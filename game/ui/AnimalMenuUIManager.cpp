/*
 * Copies the hatch flags and the best score from two managers into the list's widgets. It only
 * reads from them, so it can be repeated on each activation; a missing manager ends the pass with
 * a log line.
 */
#include "game/ui/AnimalMenuUIManager.h"

#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "game/base/CustomLogger.h"
#include "game/progression/AnimalManager.h"
#include "game/progression/SaveManager.h"
#include "game/ui/AnimalMenuUI.h"

namespace game {

namespace {
constexpr const char* kCaller = "AnimalMenuUIManager";
}

void AnimalMenuUIManager::OnEnable() { UpdateMenuPanels(); }

void AnimalMenuUIManager::UpdateMenuPanels() {
    if (!AnimalManager::Instance) {
        CustomLogger::Log(kCaller, "AnimalManager is not initialized.");
        return;
    }
    for (const AnimalData& animal : AnimalManager::Instance->animals) {
        // An entry whose menu model is missing keeps the panel it had.
        if (!animal.referenceToMenuSceneObject) continue;
        // The cast yields null for an empty reference or another component type, and both are
        // passed over in silence.
        if (auto* entry = dynamic_cast<AnimalMenuUI*>(animal.animalMenuUIComponent.get())) entry->SetHatchState(animal.hatched);
    }
    // Tested after the loop, so the hatch panels are updated even without a save manager.
    if (!SaveManager::Instance) {
        CustomLogger::Log(kCaller, "SaveManager or save data not available.");
        return;
    }
    if (highScoreText) highScoreText->SetText(engine::NumberFormat::General(SaveManager::Instance->currentSaveData.highestScoreEver));
}

}  // namespace game
