/*
 * Checks which animal a score hatches and what follows from it: the saved records, the analytics
 * events, the armed hatch, the models on the menu and the order of the menu list. Scores enter
 * through CheckAndHatchAnimal on the scene's animal manager, and the results are read from its
 * collection, the save and the recorded events. Some tests replace the collection with a small one
 * to control thresholds, while others use the scene's own because they need its models and spawn
 * points. State set directly on the collection or the save takes effect on the models or flags
 * through a following refresh or reset call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/playfield/AttachAutoDeactivateToChildren.h"
#include "game/progression/AnimalManager.h"
#include "game/progression/CloudSaveManager.h"
#include "game/progression/DuplicateAndOffset.h"
#include "game/presentation/EggHatchingManager.h"
#include "game/progression/SaveManager.h"
#include "game/scene/AnimalObjects.h"
#include "tests/game/progression/ProgressionTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace game;

namespace {

engine::Prefab Model(const std::string& name) {
    // The name is captured by value because the builder runs later, whenever the prefab is
    // instantiated, when the argument may be gone.
    return engine::Prefab(name, [name](engine::Scene& sc, engine::Transform* parent) {
        engine::GameObject* go = sc.CreateGameObject(name, parent);
        sc.CreateGameObject("EndPoint", go->transform());
        return go;
    });
}

// Replaces the scene's collection by animals with these thresholds ("a0", "a1", ...).
void UseCollection(const std::vector<float>& thresholds, const std::vector<bool>& hatched = {}) {
    // A reference to the manager's live list, so the change is immediate. The new entries have no
    // menu objects; tests that look at models use the scene's own collection.
    auto& animals = AnimalManager::Instance->animals;
    animals.clear();
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        AnimalData a;
        a.animalID = "A" + std::to_string(i);
        a.animalName = "Animal " + std::to_string(i);
        a.hatchThreshold = thresholds[i];
        // The hatched list may be shorter than the thresholds, or empty; animals beyond its end
        // start unhatched.
        a.hatched = i < hatched.size() && hatched[i];
        // The prefab is required: an animal without one is refused when its turn comes to hatch.
        a.animalPrefab = Model(a.animalName);
        animals.push_back(a);
    }
}

std::vector<int> HatchedIndices() {
    std::vector<int> out;
    const auto& animals = AnimalManager::Instance->animals;
    for (std::size_t i = 0; i < animals.size(); ++i)
        if (animals[i].hatched) out.push_back(static_cast<int>(i));
    return out;
}

TEST(HatchDecisionTest, TheHighestUnhatchedThresholdReachedWins) {
    // An animal qualifies when it is unhatched and its threshold is at or below the score; the
    // highest threshold wins, and the earlier entry wins a tie. With 300, 50, 200, 120 and a score
    // of 250, the candidates are 50, 200 and 120, so 200 at position 2 hatches. With 100, 250, 250
    // and 300, both 250s qualify and position 1 is taken.
    const struct {
        const char* name;
        std::vector<float> thresholds;
        std::vector<bool> hatched;
        float score;
        int expected;  // -1: none
    } cases[] = {
        {"equal thresholds: the first in the list", {100, 250, 250}, {}, 300, 1},
        {"score equal to a threshold is enough", {100, 250, 250}, {}, 250, 1},
        {"below every threshold", {100, 250, 250}, {}, 99, -1},
        {"the highest reached, not the lowest", {100, 400}, {}, 500, 1},
        {"hatched animals are passed over", {100, 400}, {false, true}, 500, 0},
        {"everything hatched", {100, 400}, {true, true}, 900, -1},
        {"thresholds in any order", {300, 50, 200, 120}, {}, 250, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each row, because the event counts and the hatch counter below are
        // expected to start at zero.
        RunTestScene s;
        UseCollection(c.thresholds, c.hatched);
        std::vector<int> before = HatchedIndices();
        testsupport::LogCapture log;
        AnimalManager::Instance->CheckAndHatchAnimal(c.score);
        std::vector<int> after = HatchedIndices();
        if (c.expected < 0) {
            EXPECT_EQ(after, before);
            EXPECT_TRUE(log.Contains("No animal eligible to hatch for the survived time of "));
            // Arming without a hatch would make the next crash play a hatching for no animal.
            EXPECT_FALSE(EggHatchingManager::Instance->IsHatchArmed());
            continue;
        }
        // The expected result is the earlier set plus one position, which also proves that no
        // second animal hatched and none was lost. Sorting is needed since the new position can
        // come before an already hatched one.
        before.push_back(c.expected);
        std::sort(before.begin(), before.end());
        EXPECT_EQ(after, before);
        EXPECT_TRUE(EggHatchingManager::Instance->IsHatchArmed()) << "the crash that follows plays the hatch";
        // The collection uses ids such as A1, while the event name carries a1.
        const std::string id = "a" + std::to_string(c.expected);
        EXPECT_EQ(s.EventCount("hatch_" + id), 1) << "lower-case id";
        const auto* e = s.LastEvent("hatch_" + id);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->parameters.size(), 1u);
        EXPECT_EQ(e->parameters[0].name, "animal_name");
        EXPECT_EQ(std::get<std::string>(e->parameters[0].value), "Animal " + std::to_string(c.expected));
        // The save knows: the rebuilt records, the counter and the first-hatch flag.
        const SaveData& d = SaveManager::Instance->currentSaveData;
        ASSERT_EQ(d.animalData.size(), c.thresholds.size());
        EXPECT_TRUE(d.animalData[static_cast<std::size_t>(c.expected)].hatched);
        // Counts hatches that took place, not animals flagged as hatched: in the row that starts
        // with one hatched animal the total is still 1.
        EXPECT_EQ(d.totalAnimalsHatched, 1);
        EXPECT_TRUE(d.firstAnimalHatched);
    }
}

TEST(HatchDecisionTest, AnAnimalWithoutItsModelDoesNotHatch) {
    RunTestScene s;
    UseCollection({10});
    // An empty prefab in place of the model. The score of 50 is well past the threshold of 10, so
    // the missing model is the sole reason for the refusal.
    AnimalManager::Instance->animals[0].animalPrefab = engine::Prefab();
    testsupport::LogCapture log;
    AnimalManager::Instance->CheckAndHatchAnimal(50);
    EXPECT_TRUE(log.Contains("Animal prefab not assigned for Animal 0"));
    // The refusal comes before any state changes: no flag, no count, no event. The animal can
    // still hatch later once it has a model.
    EXPECT_FALSE(AnimalManager::Instance->animals[0].hatched);
    EXPECT_EQ(SaveManager::Instance->currentSaveData.totalAnimalsHatched, 0);
    EXPECT_EQ(s.EventCount("hatch_a0"), 0);
}

// "all_animals_hatched" goes out once per install: not again after a reset rehatches everything.
TEST(HatchDecisionTest, AllAnimalsHatchedIsSentOncePerInstall) {
    RunTestScene s;
    UseCollection({10, 20, 30});
    // Each call hatches one animal at most, so the three scores take positions 0, 1 and 2 in turn,
    // and just the last of them completes the collection.
    AnimalManager::Instance->CheckAndHatchAnimal(10);
    AnimalManager::Instance->CheckAndHatchAnimal(20);
    EXPECT_EQ(s.EventCount("all_animals_hatched"), 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(AnimalManager::AllAnimalsHatchedLoggedKey));
    AnimalManager::Instance->CheckAndHatchAnimal(30);
    EXPECT_EQ(s.EventCount("all_animals_hatched"), 1);
    // The flag lives in the player preferences and not in the save, which is why resetting the
    // save below does not bring the event back.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AnimalManager::AllAnimalsHatchedLoggedKey), 1);

    SaveManager::Instance->ResetSaveData();
    s.Frame();
    // The collection is built anew with nothing hatched, so the same three scores can hatch it a
    // second time.
    UseCollection({10, 20, 30});
    for (float score : {10.0f, 20.0f, 30.0f}) AnimalManager::Instance->CheckAndHatchAnimal(score);
    EXPECT_EQ(HatchedIndices(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(s.EventCount("all_animals_hatched"), 1);
    EXPECT_EQ(s.EventCount("hatch_a2"), 2) << "each hatch itself is reported every time";
}

// The scene's own collection: thresholds rise through it, hatched models stand on the menu's
// spawn points facing the egg, and unhatched ones stay hidden with their eggs on the podium.
TEST(HatchDecisionTest, TheSceneCollectionShowsHatchedAnimalsOnSpawnPoints) {
    RunTestScene s;
    const auto& animals = AnimalManager::Instance->animals;
    ASSERT_GE(animals.size(), 8u);
    // Strictly rising, so no two animals of the scene tie and a score picks one of them without
    // regard to list order.
    for (std::size_t i = 1; i < animals.size(); ++i) EXPECT_LT(animals[i - 1].hatchThreshold, animals[i].hatchThreshold);

    // A run worth the fourth threshold hatches exactly that animal.
    const float score = animals[3].hatchThreshold + 1.0f;
    AnimalManager::Instance->CheckAndHatchAnimal(score);
    EXPECT_EQ(HatchedIndices(), (std::vector<int>{3}));
    // The hatch alone does not place the model. The reset assigns spawn points and the next call
    // makes the play-field copies from the placed models, so they must run in this order.
    AnimalManager::Instance->ResetHatchedAnimalsForNewRound();  // play-again...
    AnimalManager::Instance->CreateCopiesForGameScene();        // ...and one second later
    s.Frame();

    const engine::Vector3 egg = s.Find("Egg")->transform()->position();
    for (std::size_t i = 0; i < animals.size(); ++i) {
        SCOPED_TRACE(animals[i].animalName);
        engine::GameObject* model = animals[i].referenceToMenuSceneObject.get();
        ASSERT_NE(model, nullptr);
        auto* skin = model->GetComponentInChildren<engine::SkinnedMeshRenderer>();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->enabled(), i == 3);
        EXPECT_EQ(animals[i].animalEggMenu.get() == nullptr, i == 3) << "the hatched animal's egg is gone";
        if (i != 3) continue;
        ASSERT_TRUE(animals[i].assignedSpawnPoint);
        EXPECT_LT(glm::length(model->transform()->position() - animals[i].assignedSpawnPoint->transform()->position()), 1e-4f);
        // The model's front (-x) looks at the egg across the ground.
        engine::Vector3 front = model->transform()->rotation() * engine::Vector3(-1, 0, 0);
        engine::Vector3 toEgg = egg - model->transform()->position();
        // The height difference is dropped because the model turns on the ground; an egg standing
        // higher would otherwise count as a wrong direction.
        toEgg.y = 0;
        // Both vectors have length one, so their dot product is the cosine of the angle between
        // them; 0.999 allows about 2.6 degrees.
        EXPECT_GT(glm::dot(glm::normalize(front), glm::normalize(toEgg)), 0.999f);
        EXPECT_EQ(skin->shadowCastingMode, engine::ShadowCastingMode::TwoSided);
        // Its hidden play-field copy stands far below the point, drawn by nothing.
        auto* dup = model->GetComponent<DuplicateAndOffset>();
        ASSERT_NE(dup, nullptr);
        ASSERT_NE(dup->currentCopy(), nullptr);
        EXPECT_NEAR(dup->currentCopy()->transform()->position().y,
                    animals[i].assignedSpawnPoint->transform()->position().y - 1000.0f, 1e-3f);
        for (auto* r : dup->currentCopy()->GetComponentsInChildren<engine::Renderer>(true)) EXPECT_FALSE(r->enabled());
    }
}

TEST(HatchDecisionTest, MoreHatchesThanSpawnPointsStillHatch) {
    RunTestScene s;
    AnimalManager& manager = *AnimalManager::Instance;
    std::vector<bool> all(manager.animals.size(), true);
    // The last animal is left unhatched so that the score further down has exactly one candidate.
    all.back() = false;
    for (std::size_t i = 0; i < all.size(); ++i) manager.animals[i].hatched = all[i];
    // Two points only.
    manager.spawnPoints.resize(2);
    manager.ResetHatchedAnimalsForNewRound();
    int shown = 0;
    for (const auto& a : manager.animals) shown += a.referenceToMenuSceneObject->GetComponentInChildren<engine::SkinnedMeshRenderer>()->enabled();
    EXPECT_EQ(shown, 2) << "the extra models get no point and stay hidden";

    testsupport::LogCapture log;
    manager.CheckAndHatchAnimal(100000.0f);
    // Running out of points affects the display alone. The warning is logged, yet the animal is
    // marked as hatched, so the player's progress is kept.
    EXPECT_TRUE(log.Contains("No available spawn points left for this round."));
    EXPECT_TRUE(manager.animals.back().hatched);
}

TEST(HatchDecisionTest, SavedStatesAreMatchedByIdBeforeName) {
    RunTestScene s;
    UseCollection({10, 20, 30});
    auto& animals = AnimalManager::Instance->animals;
    animals[2].animalID = "";  // no id: found by name
    SaveData& d = SaveManager::Instance->currentSaveData;
    // Animal 0 has the id A0, so the second record decides and it stays unhatched, although the
    // first record carries its name and says hatched. Animal 1 is found by A1. Animal 2 has no id
    // and is found by name through the last record, which gives 1 and 2.
    d.animalData = {
        {"", "Animal 0", true},        // by name this would hatch animal 0, but its id below wins
        {"A0", "Renamed", false},
        {"A1", "Animal 1", true},
        {"", "Animal 2", true},
    };
    AnimalManager::Instance->RefreshFromSave();
    EXPECT_EQ(HatchedIndices(), (std::vector<int>{1, 2}));
}

// After a merge adopts the cloud's hatch list, the refresh applies the valid positions only.
TEST(HatchDecisionTest, PendingCloudHatchesOutsideTheListAreIgnored) {
    RunTestScene s;
    AnimalManager& manager = *AnimalManager::Instance;
    const std::size_t n = manager.animals.size();
    CloudSaveManager::UserData cloud;
    // Covers both edges: -1 lies just before the list and n just past its end. The repeated 4 must
    // count once, so 2 and 4 remain.
    cloud.hatches = std::vector<int>{-1, 2, static_cast<int>(n), 4, 4};
    ASSERT_TRUE(CloudSaveManager::Instance->RestoreProgressFromCloud(cloud));
    EXPECT_EQ(HatchedIndices(), (std::vector<int>{2, 4}));
    const SaveData& d = SaveManager::Instance->currentSaveData;
    ASSERT_EQ(d.animalData.size(), n) << "the save's records were created from the collection";
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(d.animalData[i].hatched, i == 2 || i == 4) << i;
    // The scene's listener collected the list during the merge, so no later refresh can apply it
    // again.
    EXPECT_FALSE(CloudSaveManager::Instance->HasPendingHatches());

    // Each refresh replaces the copies: one listed copy per hatched animal.
    manager.RefreshFromSave();
    manager.RefreshFromSave();
    s.Frame();
    int live = 0;
    // The entries may refer to destroyed objects, so the live ones are counted apart from the
    // size. Both being 2 means that neither old copies nor dead entries are left in the list.
    for (const auto& c : AttachAutoDeactivateToChildren::Instance->createdCopyAnimals) live += c ? 1 : 0;
    EXPECT_EQ(AttachAutoDeactivateToChildren::Instance->createdCopyAnimals.size(), 2u);
    EXPECT_EQ(live, 2);
}

TEST(HatchDecisionTest, ListEntriesAreOrderedByThresholdKeepingTiesInListOrder) {
    RunTestScene s;
    UseCollection({250, 100, 250, 50});
    // The entries need a common parent, because the order is expressed as the order of its
    // children.
    engine::GameObject* list = s.engine.scene().CreateGameObject("AnimalList");
    auto& animals = AnimalManager::Instance->animals;
    for (std::size_t i = 0; i < animals.size(); ++i) {
        animals[i].animalMenuUIComponent =
            engine::RectTransform::Create(s.engine.scene(), "Entry" + std::to_string(i), list->transform());
    }
    AnimalManager::Instance->ReorderAnimalMenuUIByThreshold();
    std::vector<std::string> order;
    for (int i = 0; i < list->transform()->childCount(); ++i) order.push_back(list->transform()->GetChild(i)->gameObject()->name());
    // Thresholds 250, 100, 250, 50 sort to 50, 100, 250, 250, that is entries 3, 1, 0, 2. The two
    // at 250 keep their list order, 0 before 2, which takes a stable sort.
    EXPECT_EQ(order, (std::vector<std::string>{"Entry3", "Entry1", "Entry0", "Entry2"}));

    // A single missing entry is enough to get the message; the other three are still in place.
    animals[1].animalMenuUIComponent.reset();
    testsupport::LogCapture log;
    AnimalManager::Instance->ReorderAnimalMenuUIByThreshold();
    EXPECT_TRUE(log.Contains("Animal list is empty or missing UI references."));
}

}  // namespace
