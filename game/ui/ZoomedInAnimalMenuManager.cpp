#include "game/ui/ZoomedInAnimalMenuManager.h"

#include <string>

#include "engine/core/Singleton.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"
#include "game/ui/RunControls.h"
#include "game/progression/AnimalData.h"
#include "game/progression/AnimalManager.h"
#include "game/ui/AnimalMenuManager.h"
#include "game/ui/CircularText.h"
#include "game/ui/PauseMenuManager.h"
#include "game/ui/PopupAnimation.h"
#include "game/base/TimeManager.h"

namespace game {

namespace {

// Sets a circle text and, when it is curved, its arc from the text's length; then rebuilds it
// at once so the next frame bends the fresh layout.
void SetCircleText(engine::Text& text, const std::string& value, float (*arcFor)(int)) {
    text.SetText(value);
    if (auto* curve = text.gameObject()->GetComponent<CircularText>())
        curve->m_arcDegrees = arcFor(static_cast<int>(engine::Utf8::Length(value)));
    text.ForceMeshUpdate();
}

}  // namespace

void ZoomedInAnimalMenuManager::Awake() {
    if (!engine::ClaimSingletonIfEmpty(Instance, this)) return;
    const engine::Ref<ZoomedInAnimalMenuManager> self(this);
    // A list entry opens the close-up in place of the list.
    pickedInList = AnimalManager::OnAnimalPickedInList.Subscribe([self](const AnimalData& animal) {
        if (!self) return;
        self->ShowAnimal(animal);
        if (AnimalMenuManager::Instance) AnimalMenuManager::Instance->CloseMenuInstant();
    });
    // A tap on the animal in the menu scene opens it over the paused menu.
    modelTapped = AnimalManager::OnAnimalModelTapped.Subscribe([self](const AnimalData& animal) {
        if (!self || self->IsOpen()) return;
        if (RunControls::Instance) RunControls::Instance->DisableGameStartButton();
        if (PauseMenuManager::Instance) PauseMenuManager::Instance->DisableSettingsButtonMenu();
        if (TimeManager::Instance) TimeManager::Instance->PauseGame();
        self->openedFromMainUI = false;
        self->ShowAnimal(animal);
    });
}

void ZoomedInAnimalMenuManager::ShowAnimal(const AnimalData& animalData) {
    PopupAnimation::PlaySound(UISoundType::PopupOpen);
    if (zoomedInPanel) zoomedInPanel->SetActive(true);

    const std::string threshold = engine::NumberFormat::General(animalData.hatchThreshold);
    if (nameText) nameText->SetText(animalData.animalName);
    if (yolkTresholdText) yolkTresholdText->SetText(threshold);
    for (const auto& t : circleNameTexts)
        if (t) SetCircleText(*t, animalData.animalName, &NameArcDegrees);
    for (const auto& t : circleYolkAmountTexts)
        if (t) SetCircleText(*t, threshold, &YolkArcDegrees);

    if (animalData.zoomedInAnimalObject) {
        animalData.zoomedInAnimalObject->SetActive(true);
        activeAnimalObject = animalData.zoomedInAnimalObject;
    }
}

void ZoomedInAnimalMenuManager::CloseMenu() {
    PopupAnimation::PlaySound(UISoundType::PopupClose);
    if (zoomedInPanel) zoomedInPanel->SetActive(false);
    if (nameText) nameText->SetText("");
    if (yolkTresholdText) yolkTresholdText->SetText("");
    for (const auto& t : circleNameTexts)
        if (t) t->SetText("");
    for (const auto& t : circleYolkAmountTexts)
        if (t) t->SetText("");

    if (activeAnimalObject) {
        activeAnimalObject->SetActive(false);
        activeAnimalObject.reset();
    }

    if (openedFromMainUI) {
        // Back to the list, which kept the game paused and the buttons hidden.
        if (AnimalMenuManager::Instance) AnimalMenuManager::Instance->OpenMenuInstant();
        return;
    }
    openedFromMainUI = true;
    if (RunControls::Instance) RunControls::Instance->EnableGameStartButton();
    if (PauseMenuManager::Instance) PauseMenuManager::Instance->EnableSettingsButtonMenu();
    if (TimeManager::Instance) TimeManager::Instance->ResumeGame();
}

}  // namespace game
