/*
 * Ties a menu object to its animal's record and opens that animal's close-up on a click. Start
 * delays the lookup by 0.1 s; the lookup stores an index and adds the click listener, and a click
 * resolves the index anew.
 */
#include "game/ui/MenuAnimalObjectCanvas.h"

#include "game/ui/RunControls.h"
#include "game/progression/AnimalManager.h"
#include "game/ui/PauseMenuManager.h"
#include "game/ui/SmartUIButton.h"
#include "game/base/TimeManager.h"
#include "game/ui/ZoomedInAnimalMenuManager.h"

namespace game {

namespace {
// Start names the method by string, so that string and this entry must match.
const engine::Invokable kInvokables[] = {
    ENGINE_INVOKABLE(MenuAnimalObjectCanvas, WaitForAnimalManagerInitAndStart),
};
}

std::span<const engine::Invokable> MenuAnimalObjectCanvas::Invokables() const { return kInvokables; }

void MenuAnimalObjectCanvas::Start() { Invoke("WaitForAnimalManagerInitAndStart", 0.1f); }

void MenuAnimalObjectCanvas::WaitForAnimalManagerInitAndStart() {
    AnimalManager* manager = AnimalManager::Instance.get();
    if (!manager) return;
    const AnimalData* data = manager->GetAnimalData(gameObject());
    if (!data) return;
    // The record lies inside the animals container, so the subtraction yields its index: the third
    // entry gives 2. An index stays usable if the container moves its storage; a pointer would
    // not.
    animalData = static_cast<std::size_t>(data - manager->animals.data());
    if (auto* button = GetComponentInChildren<SmartUIButton>(true))
        button->onSmartClick.AddListener([this] { OnObjectClick(); });
}

const AnimalData* MenuAnimalObjectCanvas::Animal() const {
    AnimalManager* manager = AnimalManager::Instance.get();
    if (!manager || !animalData || *animalData >= manager->animals.size()) return nullptr;
    return &manager->animals[*animalData];
}

void MenuAnimalObjectCanvas::OnObjectClick() {
    ZoomedInAnimalMenuManager* closeUp = ZoomedInAnimalMenuManager::Instance.get();
    if (closeUp && closeUp->IsOpen()) return;
    const AnimalData* animal = Animal();
    // Checked before anything is switched off, so a click that cannot open the close-up leaves the
    // menu usable and the game unpaused.
    if (!closeUp || !animal) return;
    if (RunControls::Instance) RunControls::Instance->DisableGameStartButton();
    if (PauseMenuManager::Instance) PauseMenuManager::Instance->DisableSettingsButtonMenu();
    if (TimeManager::Instance) TimeManager::Instance->PauseGame();
    closeUp->openedFromMainUI = false;
    closeUp->ShowAnimal(*animal);
}

}  // namespace game
