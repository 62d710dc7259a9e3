#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Random.h"
#include "game/progression/AnimalManager.h"
#include "tests/game/run/NewcomerBot.h"

namespace {

// The newcomer of this seed crashes early in the first run and takes two yolk in the second.
constexpr unsigned kNewcomerSeed = 4;

float LowestThreshold() {
    float lowest = 1e9f;
    for (const game::AnimalData& a : game::AnimalManager::Instance->animals) lowest = std::min(lowest, a.hatchThreshold);
    return lowest;
}

const game::AnimalData* Hatched() {
    for (const game::AnimalData& a : game::AnimalManager::Instance->animals)
        if (a.hatched) return &a;
    return nullptr;
}

// A newcomer on a fresh install (the swipe hints included) who steers only by what the run's
// portrait picture shows hatches a first animal within three runs, and only with yolk the run
// took: a run below the lowest threshold hatches nothing.
TEST(NewcomerRunTest, ASeededNewcomerHatchesTheFirstAnimalWithinThreeRuns) {
    RunTestScene s(/*tutorialSeen=*/false);
    engine::Random::InitState(kNewcomerSeed);
    NewcomerBot bot(s);
    const float lowest = LowestThreshold();
    ASSERT_GT(lowest, 0.0f) << "the first animal wants yolk";
    ASSERT_EQ(Hatched(), nullptr);

    int runs = 0;
    NewcomerBot::RunResult run;
    while (runs < 3 && !Hatched()) {
        if (runs > 0) {
            ASSERT_TRUE(bot.BackToMenu()) << "back to the menu after run " << runs;
        }
        run = bot.PlayRun();
        ++runs;
        std::printf("run %d: %.1f s, %d yolk in sight, %d flicks, score %d\n", runs, run.seconds, run.yolkInSight,
                    run.swipes, run.score);
        ASSERT_TRUE(run.ended) << "run " << runs << " ends on an obstacle";
        EXPECT_EQ(Hatched() != nullptr, run.score >= lowest) << "run " << runs << " scored " << run.score;
    }
    const game::AnimalData* animal = Hatched();
    ASSERT_NE(animal, nullptr) << "no hatch in three runs";
    EXPECT_GE(run.yolkInSight, 1) << "the yolk it took was on the screen";
    EXPECT_EQ(s.EventCount("hatch_" + animal->animalID), 1);
}

}  // namespace
