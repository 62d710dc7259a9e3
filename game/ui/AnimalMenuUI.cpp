/*
 * Switches two panels in opposite directions, skipping one that is unset.
 */
#include "game/ui/AnimalMenuUI.h"

namespace game {

void AnimalMenuUI::SetHatchState(bool isHatched) {
    if (unhatchedPanel) unhatchedPanel->SetActive(!isHatched);
    if (hatchedPanel) hatchedPanel->SetActive(isHatched);
}

}  // namespace game
