/*
 * Kills a saving process 200 times and checks after each kill that the save file still decodes
 * whole and has not gone back in time. Each round forks a child that loads the file and then saves
 * a rising counter in a tight loop, publishing each counter whose save succeeded through a shared
 * mapping that outlives the child. The parent kills it, waits for its end, and only then compares
 * the published counter with the one in the file. All rounds share one directory, so each child
 * starts from what the killed one left behind.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/progression/SaveManager.h"

using namespace game;

namespace {

// The counter that the saving child last saw saved, shared with the test.
struct Shared {
    // -1 means that no save has succeeded yet in the current round.
    std::atomic<int> lastSaved{-1};
};

// The child: a scene with the save manager, saving a growing record as fast as it can.
[[noreturn]] void SaveForever(const std::string& dir, Shared* shared) {
    engine::Debug::SetConsoleEnabled(false);
    engine::DataFolder::SetPath(dir);
    engine::PlayerPrefs::Reload();
    SaveManager::ResetFilePathForTests();
    engine::Engine e;
    e.LoadScene([](engine::Scene& scene) { scene.CreateGameObject("SaveManager")->AddComponent<SaveManager>(); });
    SaveManager& save = *SaveManager::Instance;
    SaveData& d = save.currentSaveData;
    // Counting goes on from the loaded record: with 57 in the file, the first save writes 58. That
    // is why the test can expect the count never to fall between rounds.
    for (int i = d.totalAnimalsHatched + 1;; ++i) {
        d.totalAnimalsHatched = i;
        d.highestScoreEver = static_cast<float>(i);
        d.highscores.insert(d.highscores.begin(), HighscoreEntry{static_cast<float>(i), "2024-01-01 00:00:00"});
        if (d.highscores.size() > 200) d.highscores.pop_back();
        // Published only after the save returned true. A kill between the two leaves the file one
        // ahead of this value, so the test compares with "at least", not "equal".
        if (save.SaveGame()) shared->lastSaved.store(i);
    }
}

// A process killed at any moment of its saves leaves a whole file, never older than the last
// save that reported success.
TEST(SaveKillTest, KilledAtRandomMomentsTheFileIsWholeAndCurrent) {
    const std::string dir = (std::filesystem::path(EGGFIELD_TEST_BINARY_DIR) / "test-data" / "save-kill" /
                             std::to_string(::getpid())).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/savedata.json";
    auto* shared = static_cast<Shared*>(
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(shared, MAP_FAILED);
    // The mapping starts as zero bytes, and 0 would read as a successful save; constructing the
    // object sets the -1.
    new (shared) Shared();

    std::mt19937 random(2024);
    std::uniform_int_distribution<int> delayUs(0, 6000);
    int previous = 0, kills = 0, roundsWithSaves = 0;
    for (int round = 0; round < 200; ++round) {
        shared->lastSaved.store(-1);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(dir, shared);
        // Half the kills land while the child is still starting (loading), half among its saves.
        if (round % 2) {
            // The time limit keeps a child that never saves from hanging the test.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (shared->lastSaved.load() < 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that crashed or exited by itself is not counted, so the final check for 200
        // would fail.
        kills += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;

        const int saved = shared->lastSaved.load();
        roundsWithSaves += saved >= 0;
        if (!engine::Files::Exists(file)) {
            ASSERT_EQ(saved, -1) << "round " << round << ": no file after a save that worked";
            continue;
        }
        const auto text = engine::Files::ReadAllText(file);
        ASSERT_TRUE(text);
        const SaveDecodeResult loaded = DecodeSaveData(*text);
        ASSERT_TRUE(loaded.Whole()) << "round " << round << ": " << loaded.error;
        const int count = loaded.record->totalAnimalsHatched;
        EXPECT_GE(count, saved) << "round " << round << ": older than the last save that reported success";
        EXPECT_GE(count, previous) << "round " << round << ": older than an earlier round's file";
        EXPECT_FLOAT_EQ(loaded.record->highestScoreEver, static_cast<float>(count)) << "one record, not a mix";
        previous = count;
    }
    EXPECT_EQ(kills, 200);
    // The 100 odd rounds wait for a first save before killing, so they alone can reach this
    // number.
    EXPECT_GE(roundsWithSaves, 100) << "half the kills came among saves that reported success";
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".unreadable-"), std::string::npos)
            << "no start found a file it could not read: " << e.path();
    ::munmap(shared, sizeof(Shared));
}

}  // namespace
