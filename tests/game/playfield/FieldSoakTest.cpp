#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/run/GameSessionManager.h"
#include "game/run/PlaneMovement.h"
#include "game/run/PlayerCollisionHandler.h"
#include "game/playfield/GridManager.h"
#include "game/playfield/ObstacleManager.h"
#include "game/playfield/ScorePowerupSpawner.h"
#include "game/playfield/TrackableGridObject.h"
#include "game/presentation/RaycastCamera.h"
#include "tests/game/run/RunTestScene.h"
#include "tests/support/LogCapture.h"

namespace {

using game::ObstacleManager;

constexpr const char* kEmptyPool = "[ObstacleManager] No available prefab in pool for ";
constexpr const char* kNoRoom = "[ObstacleManager] Could not find a non-overlapping spawn position";

// Looks at the field after every frame. At the start and the end of every fill the grid holds
// exactly the live objects and no obstacle shares a cell; every refill ends within the frames its
// attempts need; an empty pool is reported at most once per template and refill.
class FieldWatch {
public:
    FieldWatch(RunTestScene& s, const testsupport::LogCapture& log)
        : s_(s), log_(log), field_(*ObstacleManager::Instance), grid_(*game::GridManager::Instance) {}

    void Frame() {
        s_.Frame();
        ++frame_;
        const bool refilling = field_.isSpawningGradually;
        if (refilling && !wasRefilling_) {
            ++refills;
            refillStart_ = frame_;
            refillLines_ = linesBefore_;
            Check("refill start");
        }
        if (refilling) {
            // A refill makes two attempts a frame for at most the whole target.
            const int limit = field_.TargetCount() / 2 + 2;
            EXPECT_LE(frame_ - refillStart_, limit) << "a refill that does not end, frame " << frame_;
            longestRefill = std::max(longestRefill, frame_ - refillStart_);
        }
        if (!refilling && wasRefilling_) {
            Check("refill end");
            std::map<std::string, int> dry;
            for (std::size_t i = refillLines_; i < log_.lines.size(); ++i)
                if (log_.lines[i].text.starts_with(kEmptyPool)) ++dry[log_.lines[i].text];
            for (const auto& [line, n] : dry) EXPECT_LE(n, 1) << line << " within one refill";
        }
        if (!field_.isSpawningInitially && wasFillingInitially_) Check("initial fill end");
        wasRefilling_ = refilling;
        wasFillingInitially_ = field_.isSpawningInitially;
        linesBefore_ = log_.lines.size();
        mostActive = std::max(mostActive, field_.activeObstacles.size());
    }

    void Check(const char* when) {
        ++checks;
        std::set<std::uint64_t> live;
        std::unordered_map<game::Cell, int, game::CellHash> obstacleCells;
        for (const auto& o : field_.activeObstacles) {
            ASSERT_TRUE(o && o->activeInHierarchy()) << when;
            live.insert(o->GetInstanceID());
            for (const game::Cell& c : grid_.objectGridMapping.at(o->GetInstanceID())) ++obstacleCells[c];
        }
        for (const auto& p : game::ScorePowerupSpawner::Instance->activePowerups) live.insert(p->GetInstanceID());
        for (auto* fixed : s_.engine.scene().FindObjectsOfType<game::TrackableGridObject>())
            if (fixed->enabled()) live.insert(fixed->gameObject()->GetInstanceID());
        std::set<std::uint64_t> registered;
        for (const auto& [id, cells] : grid_.objectGridMapping) registered.insert(id);
        EXPECT_EQ(registered, live) << "the grid holds exactly the live objects at the " << when << ", frame " << frame_;
        int shared = 0;
        for (const auto& [cell, n] : obstacleCells) shared += n > 1 || grid_.occupiedCellCounts.at(cell) > 1;
        EXPECT_EQ(shared, 0) << "cells of an obstacle taken twice at the " << when << ", frame " << frame_;
        // The field is fullest when a fill starts or ends.
        std::map<std::string, std::size_t> perTemplate;
        for (const auto& o : field_.activeObstacles) ++perTemplate[o->name()];
        for (const auto& [name, n] : perTemplate) mostOfOneTemplate = std::max(mostOfOneTemplate, n);
    }

    int refills = 0, checks = 0, longestRefill = 0;
    std::size_t mostActive = 0, mostOfOneTemplate = 0;

private:
    RunTestScene& s_;
    const testsupport::LogCapture& log_;
    ObstacleManager& field_;
    game::GridManager& grid_;
    int frame_ = 0, refillStart_ = 0;
    bool wasRefilling_ = false, wasFillingInitially_ = false;
    std::size_t refillLines_ = 0, linesBefore_ = 0;
};

int LinesStartingWith(const testsupport::LogCapture& log, const char* prefix) {
    int n = 0;
    for (const auto& l : log.lines) n += l.text.starts_with(prefix);
    return n;
}

// A whole session of the real scene on the game's own cameras: the menu field, ten minutes of
// weaving at run speed behind the follow camera, the end of the run, play-again and the menu field
// again. The egg is kept from crashing while it weaves, since the field, not the player, is under
// test here.
TEST(FieldSoakTest, TenMinutesOfWeavingAndAPlayAgainKeepTheFieldWhole) {
    // Tens of thousands of lines go by; the capture keeps them, the console shows the figures.
    engine::Debug::SetConsoleEnabled(false);
    struct ConsoleBack {
        ~ConsoleBack() { engine::Debug::SetConsoleEnabled(true); }
    } consoleBack;
    testsupport::LogCapture log;
    RunTestScene s;
    ObstacleManager& field = *ObstacleManager::Instance;
    game::RaycastCamera& fading = *s.Find("MainCamera")->GetComponent<game::RaycastCamera>();
    auto* egg = s.Find("EggBody")->GetComponent<game::PlayerCollisionHandler>();
    auto* rig = s.Find("PlayerRig");
    FieldWatch watch(s, log);
    auto figures = [&](const char* phase, int second) {
        std::cout << "  " << phase << " " << second << " s: active " << field.activeObstacles.size() << ", target "
                  << field.TargetCount() << ", refills " << watch.refills << ", field lines "
                  << LinesStartingWith(log, "[ObstacleManager]") << ", fade cache " << fading.CachedRendererCount()
                  << "\n";
    };

    // The menu field behind the main menu.
    for (int f = 1; f <= 20 * 60; ++f) watch.Frame();
    const int menuTarget = field.TargetCount();
    const int instances = field.InstanceCount();
    figures("menu", 20);

    // Ten minutes of a run, the finger weaving the rig left and right.
    s.PressStart();
    for (int f = 0; f < 400 && !s.session().GetIsRunning(); ++f) watch.Frame();
    ASSERT_TRUE(s.session().GetIsRunning());
    engine::Input::SetMousePresent(false);
    engine::Input::SetTouchscreenPresent(true);
    engine::Input::TouchDown({270.0f, 480.0f});
    int runTarget = 0;
    float minYaw = 0.0f, maxYaw = 0.0f;
    const float pi2 = 6.2831853f;
    for (int f = 1; f <= 10 * 60 * 60; ++f) {
        const float t = static_cast<float>(f) / 60.0f;
        engine::Input::TouchMove({270.0f + 220.0f * std::sin(pi2 * t / 9.0f) + 120.0f * std::sin(pi2 * t / 31.0f), 480.0f});
        egg->hasCollided = true;
        watch.Frame();
        if (f == 10 * 60) runTarget = field.TargetCount();
        const float yaw = std::remainder(rig->transform()->eulerAngles().y, 360.0f);
        minYaw = std::min(minYaw, yaw);
        maxYaw = std::max(maxYaw, yaw);
        if (f % (60 * 60) == 0) figures("run", f / 60);
    }
    engine::Input::TouchUp({270.0f, 480.0f});
    ASSERT_TRUE(s.session().GetIsRunning()) << "still running after ten minutes";
    EXPECT_LT(minYaw, -15.0f);
    EXPECT_GT(maxYaw, 15.0f) << "the rig weaves";
    const float speed = rig->GetComponent<game::PlaneMovement>()->speed;
    const std::size_t cacheInRun = fading.CachedRendererCount();

    // The end of the run, play-again one second after the click, and the menu field again.
    egg->hasCollided = false;
    // The soak is about the field: its yolk hatches nothing, so no card or rating prompt follows.
    s.session().currentScore = 0;
    ASSERT_TRUE(s.EndRunOnObstacle());
    for (int f = 0; f < 5 * 60; ++f) watch.Frame();
    engine::Button* again = s.ButtonNamed("GamePlayAgainButton");
    if (!again->gameObject()->activeInHierarchy()) again = s.ButtonNamed("ButtonOnPlayAgainClicked");
    ASSERT_TRUE(again->gameObject()->activeInHierarchy());
    again->onClick.Invoke();
    for (int f = 1; f <= 20 * 60; ++f) watch.Frame();
    figures("menu after play-again", 20);
    EXPECT_EQ(field.InstanceCount(), instances) << "play-again rebuilds the same pools";
    EXPECT_GT(static_cast<int>(field.activeObstacles.size()), menuTarget * 3 / 4) << "the menu field is filled again";
    EXPECT_LE(fading.CachedRendererCount(), 10u) << "the obstacles destroyed at play-again leave the fade cache";

    // The pools keep head-room over the larger target of the two cameras.
    std::size_t smallestPool = instances;
    for (const auto& [key, pool] : field.prefabPools) {
        std::size_t of = pool.size();
        for (const auto& o : field.activeObstacles) of += o->name() == key;
        smallestPool = std::min(smallestPool, of);
    }
    EXPECT_GT(watch.refills, 100) << "refills all along the way";
    EXPECT_GE(watch.checks, 2 * watch.refills);
    EXPECT_GT(static_cast<double>(smallestPool), 1.2 * watch.mostOfOneTemplate) << "head-room in every pool";
    EXPECT_EQ(LinesStartingWith(log, kEmptyPool), 0) << "the game's cameras never empty a pool";

    std::cout << "menu target " << menuTarget << ", run target " << runTarget << ", instances " << instances
              << ", smallest pool " << smallestPool << ", most active " << watch.mostActive << ", most of one template "
              << watch.mostOfOneTemplate << "\nrefills " << watch.refills << " (longest " << watch.longestRefill
              << " frames), empty-pool lines " << LinesStartingWith(log, kEmptyPool) << ", no-room lines "
              << LinesStartingWith(log, kNoRoom) << ", all lines " << log.lines.size() << "\nrun speed " << speed
              << ", yaw " << minYaw << " to " << maxYaw << ", fade cache " << cacheInRun << " in the run, "
              << fading.CachedRendererCount() << " after play-again\n";
}

}  // namespace
