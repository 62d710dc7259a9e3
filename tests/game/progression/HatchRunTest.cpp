#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "game/run/GameSessionManager.h"
#include "game/run/TriggerScore.h"
#include "game/playfield/ScorePowerupSpawner.h"
#include "game/progression/AnimalManager.h"
#include "game/progression/SaveManager.h"
#include "tests/game/progression/ProgressionTestSupport.h"

using namespace game;

namespace {

// The first animal of the collection that a run can hatch: the lowest threshold not hatched yet.
const AnimalData* LowestUnhatched() {
    const AnimalData* best = nullptr;
    for (const AnimalData& a : AnimalManager::Instance->animals)
        if (!a.hatched && (!best || a.hatchThreshold < best->hatchThreshold)) best = &a;
    return best;
}

const AnimalData* ById(const std::string& id) {
    for (const AnimalData& a : AnimalManager::Instance->animals)
        if (a.animalID == id) return &a;
    return nullptr;
}

// The hatched animal's model stands on the spawn point it was given, shown.
void ExpectStandingInTheMenu(const AnimalData& a) {
    ASSERT_TRUE(a.hatched);
    engine::GameObject* model = a.referenceToMenuSceneObject.get();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->activeInHierarchy());
    ASSERT_TRUE(a.assignedSpawnPoint);
    const engine::Vector3 d = model->transform()->position() - a.assignedSpawnPoint->transform()->position();
    EXPECT_LT(std::sqrt(d.x * d.x + d.z * d.z), 0.01f);
}

// A run that collects enough yolk hatches the animal: the hatch panel shows, the animal stands in
// the menu after play-again, and it is still there after the game starts again from its save.
TEST(HatchRunTest, TheYolkOfARunHatchesAnAnimalThatStaysAfterPlayAgainAndARestart) {
    RunTestScene s;
    SaveManager::Instance->currentSaveData.highestScoreEver = 5000.0f;  // no new best: the hatch's own end panel
    const AnimalData* target = LowestUnhatched();
    ASSERT_NE(target, nullptr);
    const std::string id = target->animalID;
    const float threshold = target->hatchThreshold;

    s.PressStart();
    const double t0 = s.Now();
    s.RunUntil(t0, 2.65);
    ASSERT_TRUE(s.session().GetIsRunning());
    // Yolk from the spawner's own pool, where the egg rolls, until the run's score reaches it.
    ScorePowerupSpawner& spawner = *ScorePowerupSpawner::Instance;
    engine::GameObject* rig = s.Find("PlayerRig");
    for (int i = 0; i < 50 && static_cast<float>(s.session().GetCurrentScore()) < threshold; ++i) {
        engine::GameObject* yolk = spawner.GetFromPool();
        ASSERT_NE(yolk, nullptr);
        ASSERT_NE(yolk->GetComponentInChildren<TriggerScore>(true), nullptr);
        const int before = s.session().GetCurrentScore();
        const engine::Transform* t = rig->transform();
        engine::Vector3 p = t->position() + t->forward() * 3.0f;
        p.y = 0.0f;
        yolk->transform()->SetPosition(p);
        yolk->SetActive(true);
        spawner.activePowerups.emplace_back(yolk);
        for (int f = 0; f < 120 && s.session().GetCurrentScore() == before; ++f) s.Frame();
        ASSERT_GT(s.session().GetCurrentScore(), before) << "the egg collects the yolk in its way";
    }
    ASSERT_TRUE(s.EndRunOnObstacle());
    EXPECT_TRUE(ById(id)->hatched);
    const double d0 = s.Now();
    s.RunUntil(d0, 4.1);
    EXPECT_TRUE(s.Shown("GameEndContinueSectionNewHatch")) << "the hatch panel";
    ASSERT_TRUE(s.Shown("ButtonOnPlayAgainClicked"));

    s.ButtonNamed("ButtonOnPlayAgainClicked")->onClick.Invoke();
    s.Run(1.5);
    ExpectStandingInTheMenu(*ById(id));

    // The next start of the game reads its save again.
    s.engine.RequestSceneReload();
    s.Frame();
    s.Run(0.5);
    ASSERT_NE(ById(id), nullptr);
    ExpectStandingInTheMenu(*ById(id));
    EXPECT_EQ(SaveManager::Instance->GetTotalAnimalsHatched(), 1);
}

}  // namespace
