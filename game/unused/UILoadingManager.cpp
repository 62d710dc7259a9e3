/*
 * Switches one loading panel object on and off for its callers; while no panel is assigned, both
 * calls do nothing.
 */
#include "game/unused/UILoadingManager.h"

#include "engine/core/Singleton.h"

namespace game {

void UILoadingManager::Awake() { engine::ClaimSingletonIfEmpty(Instance, this); }

void UILoadingManager::ShowLoadingPanel() {
    if (loadingPanel) loadingPanel->SetActive(true);
}

void UILoadingManager::HideLoadingPanel() {
    if (loadingPanel) loadingPanel->SetActive(false);
}

}  // namespace game
