#include "game/progression/AnimalManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Singleton.h"
#include "engine/text/NumberFormat.h"
#include "game/core/CustomLogger.h"
#include "game/progression/EggHatchingManager.h"
#include "game/progression/SaveManager.h"
#include "game/services/GameTelemetryController.h"

namespace game {

namespace {
constexpr const char* kCaller = "AnimalManager";
}

void AnimalManager::Awake() {
    if (!engine::ClaimSingleton(Instance, this)) return;
    ApplySavedHatchedStates();
}

void AnimalManager::ApplySavedHatchedStates() {
    if (!SaveManager::Instance) return;
    const auto& records = SaveManager::Instance->currentSaveData.animalData;
    for (AnimalData& animal : animals) {
        const AnimalSaveData* found = nullptr;
        if (!animal.animalID.empty())
            for (const auto& r : records)
                if (r.animalID == animal.animalID) {
                    found = &r;
                    break;
                }
        if (!found)
            for (const auto& r : records)
                if (r.animalName == animal.animalName) {
                    found = &r;
                    break;
                }
        if (found) animal.hatched = found->hatched;
    }
}

void AnimalManager::CheckAndHatchAnimal(float timeSurvived) {
    AnimalData* best = nullptr;
    for (AnimalData& animal : animals) {
        if (animal.hatched || timeSurvived < animal.hatchThreshold) continue;
        if (!best || animal.hatchThreshold > best->hatchThreshold) best = &animal;
    }
    if (!best) {
        CustomLogger::Log(kCaller, "No animal eligible to hatch for the survived time of " +
                                       engine::NumberFormat::General(timeSurvived) + " seconds.");
        return;
    }
    HatchAnimal(*best);
}

void AnimalManager::HatchAnimal(AnimalData& animal) {
    if (!animal.animalPrefab) {
        CustomLogger::Log(kCaller, "Animal prefab not assigned for " + animal.animalName);
        return;
    }
    animal.hatched = true;
    if (SaveManager::Instance) {
        SaveManager::Instance->IncrementTotalAnimalsHatched();
        if (!SaveManager::Instance->IsFirstAnimalHatched()) SaveManager::Instance->SetFirstAnimalHatched();
    }
    if (EggHatchingManager::Instance) {
        EggHatchingManager::Instance->SetAnimalData(animal);
        EggHatchingManager::Instance->SetShouldHatch(true);
    }
    if (SaveManager::Instance) SaveManager::Instance->UpdateAnimalData(animals);
    std::string id = animal.animalID;
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string eventName = "hatch_" + id;
    if (GameTelemetryController::Instance)
        GameTelemetryController::Instance->LogEvent(eventName, {AnalyticsParameter("animal_name", animal.animalName)});
    CustomLogger::Log(kCaller, "[Analytics] Event logged: " + eventName + " for " + animal.animalName);
}

// The menu's animal models come with the collection menus; until then there is nothing to place.
void AnimalManager::ResetHatchedAnimalsForNewRound() {}

void AnimalManager::CreateCopiesForGameScene() {}

}  // namespace game
