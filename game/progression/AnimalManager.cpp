/*
 * Joins the scene's animals with their save records, places the hatched ones on the menu's spawn
 * points and picks the one animal a run hatches. Awake copies the hatched flags from the save;
 * Start then wires the buttons, places the models, makes the copies and sorts the list. After a
 * run, CheckAndHatchAnimal chooses and HatchAnimal records and announces. Progress from the cloud
 * arrives by event and goes through RefreshFromSave, which repeats the placing. An index into
 * animals also serves as the position in the save records, so the vector must keep its order.
 */
#include "game/progression/AnimalManager.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/math/Quat.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/base/CustomLogger.h"
#include "game/progression/CloudSaveManager.h"
#include "game/presentation/ClickableMesh.h"
#include "game/progression/DuplicateAndOffset.h"
#include "game/progression/SaveManager.h"
#include "game/services/GameTelemetryController.h"

namespace game {

namespace {
constexpr const char* kCaller = "AnimalManager";

// The first skinned mesh renderer on the model or its active descendants.
engine::SkinnedMeshRenderer* SkinOf(engine::GameObject* model) {
    return model ? model->GetComponentInChildren<engine::SkinnedMeshRenderer>(false) : nullptr;
}

// Refreshes come here again for animals whose eggs are long gone, hence the test of each
// reference.
void DestroyEggs(AnimalData& animal) {
    if (animal.animalEgg) engine::Destroy(animal.animalEgg.get());
    if (animal.animalEggMenu) engine::Destroy(animal.animalEggMenu.get());
}

std::string Lower(std::string s) {
    // The character goes in as unsigned char because std::tolower is undefined for negative
    // values, which a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

void AnimalManager::Awake() {
    if (!engine::ClaimSingletonIfEmpty(Instance, this)) return;
    ApplySavedHatchedStates();
}

// Looks through all records for the ID first and tries the display name only when that finds
// nothing. A record overwrites the flag in both directions; an animal without one keeps the flag
// it has.
void AnimalManager::ApplySavedHatchedStates() {
    if (!SaveManager::Instance) {
        CustomLogger::Log(kCaller, "SaveManager or its save data is not available.");
        return;
    }
    const auto& records = SaveManager::Instance->currentSaveData.animalData;
    for (AnimalData& animal : animals) {
        const AnimalSaveData* found = nullptr;
        // An empty ID would match the first record that also lacks one, so such an animal goes
        // straight to the name.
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

void AnimalManager::Start() {
    ResetSpawnPoints();
    for (std::size_t i = 0; i < animals.size(); ++i) {
        AnimalData& animal = animals[i];
        if (animal.hatched) DestroyEggs(animal);
        if (animal.referenceToMenuSceneObject) animalDataMap[animal.referenceToMenuSceneObject.get()] = i;
        // The listeners outlive this loop, so they hold a reference they can test and an index
        // checked against the list's size, not the address of an element that a change to the
        // vector could move.
        const engine::Ref<AnimalManager> self(this);
        // The list entry opens the close-up and makes way for it.
        if (animal.animalMenuButton)
            animal.animalMenuButton->onClick.AddListener([self, i] {
                if (self && i < self->animals.size()) OnAnimalPickedInList.Raise(self->animals[i]);
            });
        // A tap on the animal in the menu scene opens the close-up over the paused menu.
        if (auto* clickable = animal.referenceToMenuSceneObject
                                  ? animal.referenceToMenuSceneObject->GetComponent<ClickableMesh>()
                                  : nullptr)
            clickable->onClick.AddListener([self, i] {
                if (self && i < self->animals.size()) OnAnimalModelTapped.Raise(self->animals[i]);
            });
        // The list entry shows the yolk it takes.
        if (engine::Component* entry = animal.animalMenuUIComponent.get()) {
            const std::string threshold = engine::NumberFormat::General(animal.hatchThreshold);
            for (auto* t : entry->GetComponentsInChildren<engine::Text>(true))
                if (t->gameObject()->name() == "text_highScore") t->SetText(threshold);
            for (auto* t : entry->GetComponentsInChildren<engine::WorldText>(true))
                if (t->gameObject()->name() == "text_highScore") t->SetText(threshold);
        }
    }
    AssignRandomSpawnPositions();
    CreateCopiesForGameScene();
    ReorderAnimalMenuUIByThreshold();

    // Subscribes first, then asks for hatches already waiting: a merge that finished before this
    // Start raised its event with no listener here, and its hatches would otherwise stay unapplied
    // until the next one.
    if (CloudSaveManager* cloud = CloudSaveManager::Instance.get()) {
        cloudRestored = cloud->OnCloudProgressRestored.Subscribe([self = engine::Ref<AnimalManager>(this)] {
            if (self) self->RefreshFromSave();
        });
        if (cloud->HasPendingHatches()) RefreshFromSave();
    }
}

void AnimalManager::ShuffleSpawnPoints() {
    // Fisher-Yates shuffle: with four points, i runs 3, 2, 1 and each place swaps with a random
    // one from 0 to i. The size is cast to int before the subtraction, so an empty list starts at
    // -1 and the loop is skipped instead of wrapping round.
    for (int i = static_cast<int>(spawnPoints.size()) - 1; i >= 1; --i) {
        const int j = engine::Random::Range(0, i + 1);
        std::swap(spawnPoints[static_cast<std::size_t>(i)], spawnPoints[static_cast<std::size_t>(j)]);
    }
}

void AnimalManager::ResetSpawnPoints() {
    // The copy is taken before the shuffle, so availableSpawnPoints gets the order left by the
    // previous shuffle and the new one shows at the next reset. Start therefore resets once before
    // it places anything; without that the first placement would follow the authored order.
    availableSpawnPoints = spawnPoints;
    ShuffleSpawnPoints();
}

void AnimalManager::AssignRandomSpawnPositions() {
    ResetSpawnPoints();
    ShuffleSpawnPoints();
    for (AnimalData& animal : animals) {
        engine::GameObject* model = animal.referenceToMenuSceneObject.get();
        // Points that were destroyed are passed over.
        while (!availableSpawnPoints.empty() && !availableSpawnPoints.front()) availableSpawnPoints.erase(availableSpawnPoints.begin());
        // Points are given out in the order of animals. With five hatched animals and three
        // points, the first three get a place and the other two are left where they are, without a
        // shadow, like the unhatched ones.
        if (!animal.hatched || availableSpawnPoints.empty()) {
            if (auto* skin = SkinOf(model)) skin->shadowCastingMode = engine::ShadowCastingMode::Off;
            continue;
        }
        engine::GameObject* point = availableSpawnPoints.front().get();
        availableSpawnPoints.erase(availableSpawnPoints.begin());
        // The point counts as used even if the animal has no menu model, so no other animal
        // receives it in this placement.
        animal.assignedSpawnPoint = point;
        if (!model) continue;
        // Off and on again: the model's components start over (disable and enable callbacks).
        model->SetActive(false);
        model->SetActive(true);
        model->transform()->SetPosition(point->transform()->position());
        if (engine::GameObject* player = menuPlayerObject.get()) {
            engine::Vector3 dir = player->transform()->position() - model->transform()->position();
            // Dropping the height difference keeps the model upright when the player stands higher
            // or lower. The length test below skips a model standing right on the player, where
            // there is no direction to look in; otherwise a quarter turn about the vertical is
            // added to the look direction.
            dir.y = 0.0f;
            if (glm::dot(dir, dir) > 1e-10f)
                model->transform()->SetRotation(engine::Quat::LookRotation(dir) * engine::Quat::Euler(0.0f, 90.0f, 0.0f));
        }
        if (auto* skin = SkinOf(model)) {
            skin->SetEnabled(true);
            skin->shadowCastingMode = engine::ShadowCastingMode::TwoSided;
        }
    }
}

// Hatches at most one animal per call: the unhatched one with the highest threshold the score
// reaches. With thresholds 10, 20 and 30, a score of 25 hatches the 20; a second run of 25 then
// hatches the 10. A score equal to the threshold is enough, and on a tie the earlier animal in the
// list wins.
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
    while (!availableSpawnPoints.empty() && !availableSpawnPoints.front()) availableSpawnPoints.erase(availableSpawnPoints.begin());
    // Running out of points costs the animal only its place; it hatches all the same.
    if (availableSpawnPoints.empty()) {
        CustomLogger::Log(kCaller, "No available spawn points left for this round.");
    } else {
        const int index = engine::Random::Range(0, static_cast<int>(availableSpawnPoints.size()));
        engine::GameObject* point = availableSpawnPoints[static_cast<std::size_t>(index)].get();
        availableSpawnPoints.erase(availableSpawnPoints.begin() + index);
        best->assignedSpawnPoint = point;
        // Only destroyed points at the front were removed above, so a random pick further back can
        // still be null.
        if (point && best->referenceToMenuSceneObject)
            best->referenceToMenuSceneObject->transform()->SetPositionAndRotation(point->transform()->position(),
                                                                                 point->transform()->rotation());
    }
    HatchAnimal(*best);
}

void AnimalManager::HatchAnimal(AnimalData& animal) {
    // Leaves before the flag is set, so the animal stays unhatched and can be chosen again.
    if (!animal.animalPrefab) {
        CustomLogger::Log(kCaller, "Animal prefab not assigned for " + animal.animalName);
        return;
    }
    animal.hatched = true;
    DestroyEggs(animal);
    if (animal.referenceToMenuSceneObject)
        if (auto* animator = animal.referenceToMenuSceneObject->GetComponent<engine::Animator>()) animator->SetEnabled(true);

    SaveManager* save = SaveManager::Instance.get();
    if (save) {
        save->IncrementTotalAnimalsHatched();
        if (!save->IsFirstAnimalHatched()) save->SetFirstAnimalHatched();
    } else {
        CustomLogger::Log(kCaller, "SaveManager not found; the hatch is not saved.");
    }
    OnAnimalHatched.Raise(animal);
    if (save) save->UpdateAnimalData(animals);

    // An animalID of "Fox" gives the event name "hatch_fox".
    const std::string eventName = "hatch_" + Lower(animal.animalID);
    if (GameTelemetryController::Instance)
        GameTelemetryController::Instance->LogEvent(eventName, {AnalyticsParameter("animal_name", animal.animalName)});
    CustomLogger::Log(kCaller, "[Analytics] Event logged: " + eventName + " for " + animal.animalName);

    // The member flag spares later hatches this check for the rest of the session, and the stored
    // preference keeps the event from being sent again after a restart. The preference is saved at
    // once for that reason.
    if (!allAnimalsHatchedLogged &&
        std::all_of(animals.begin(), animals.end(), [](const AnimalData& a) { return a.hatched; })) {
        allAnimalsHatchedLogged = true;
        if (!engine::PlayerPrefs::HasKey(AllAnimalsHatchedLoggedKey)) {
            if (GameTelemetryController::Instance) GameTelemetryController::Instance->LogEvent("all_animals_hatched", {});
            CustomLogger::Log(kCaller, "[Analytics] Event logged: all_animals_hatched");
            engine::PlayerPrefs::SetInt(AllAnimalsHatchedLoggedKey, 1);
            engine::PlayerPrefs::Save();
        }
    }
}

void AnimalManager::ResetHatchedAnimalsForNewRound() {
    ResetSpawnPoints();
    AssignRandomSpawnPositions();
    for (AnimalData& animal : animals) {
        if (!animal.hatched || !animal.referenceToMenuSceneObject) continue;
        if (auto* animator = animal.referenceToMenuSceneObject->GetComponent<engine::Animator>()) {
            // Rebind comes first because it puts the animator back to its starting state, which
            // would undo a Play made before it.
            animator->Rebind();
            animator->Play("Idle");
        }
    }
}

void AnimalManager::CreateCopiesForGameScene() {
    for (AnimalData& animal : animals) {
        if (!animal.hatched || !animal.referenceToMenuSceneObject) continue;
        if (auto* dup = animal.referenceToMenuSceneObject->GetComponent<DuplicateAndOffset>()) dup->CreateCopy(true);
    }
}

void AnimalManager::ReorderAnimalMenuUIByThreshold() {
    // One missing list entry stops the whole reordering, since the loop at the end uses the entry
    // of each animal without a further test.
    if (animals.empty() || std::any_of(animals.begin(), animals.end(),
                                       [](const AnimalData& a) { return !a.animalMenuUIComponent; })) {
        CustomLogger::Log(kCaller, "Animal list is empty or missing UI references.");
        return;
    }
    // Sorts indices and leaves animals alone, because save records, click listeners and
    // animalDataMap all refer to positions in it. Thresholds 30, 10, 20 give the order 1, 2, 0, so
    // animal 1 moves to the top of the list. The stable sort keeps equal thresholds in authored
    // order.
    std::vector<std::size_t> order(animals.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return animals[a].hatchThreshold < animals[b].hatchThreshold;
    });
    for (std::size_t pos = 0; pos < order.size(); ++pos)
        animals[order[pos]].animalMenuUIComponent->transform()->SetSiblingIndex(static_cast<int>(pos));
    CustomLogger::Log(kCaller, "Reordered animal menu UI based on hatch thresholds.");
}

void AnimalManager::RefreshFromSave() {
    SaveManager* save = SaveManager::Instance.get();
    if (save) {
        // Has to come before the pending hatches are fetched: fetching clears them, and an index
        // beyond the end of the records is passed over, so with records still to be created those
        // hatches would be lost.
        save->EnsureAnimalDataInitialized(animals);
        std::vector<int> pending =
            CloudSaveManager::Instance ? CloudSaveManager::Instance->GetPendingHatchesAndClear() : std::vector<int>{};
        auto& records = save->currentSaveData.animalData;
        bool applied = false;
        for (int index : pending)
            if (index >= 0 && static_cast<std::size_t>(index) < records.size() && !records[static_cast<std::size_t>(index)].hatched) {
                records[static_cast<std::size_t>(index)].hatched = true;
                applied = true;
            }
        // At once: a crash before the next save would otherwise lose what the cloud brought back.
        if (applied) save->SaveGame();
    }
    // Carries the records just changed over into animals; the steps below look only at the flags
    // there.
    ApplySavedHatchedStates();
    ResetSpawnPoints();
    for (AnimalData& animal : animals) {
        if (!animal.hatched) continue;
        CustomLogger::Log(kCaller, "[AnimalManager] Refresh: " + animal.animalName + " is hatched.");
        DestroyEggs(animal);
        engine::GameObject* model = animal.referenceToMenuSceneObject.get();
        if (!model) continue;
        // Activated before the renderer is looked up, as SkinOf passes over inactive objects.
        model->SetActive(true);
        if (animal.assignedSpawnPoint) model->transform()->SetPosition(animal.assignedSpawnPoint->transform()->position());
        if (auto* skin = SkinOf(model)) skin->SetEnabled(true);
    }
    AssignRandomSpawnPositions();
    CreateCopiesForGameScene();
    ReorderAnimalMenuUIByThreshold();
}

// The result points into animals and becomes invalid when that vector is resized. Only models
// present at Start are found, since the map is filled there.
AnimalData* AnimalManager::GetAnimalData(const engine::GameObject* animalObject) {
    if (!animalObject) return nullptr;
    auto it = animalDataMap.find(animalObject);
    if (it == animalDataMap.end() || it->second >= animals.size()) return nullptr;
    AnimalData& animal = animals[it->second];
    // The map keeps bare addresses, and a new object may be given the address of a destroyed
    // model. Comparing with the live reference rules out such a false match.
    return animal.referenceToMenuSceneObject.get() == animalObject ? &animal : nullptr;
}

}  // namespace game
