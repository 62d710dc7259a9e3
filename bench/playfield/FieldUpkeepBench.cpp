// The obstacle field's upkeep in the real game scene, on the game's own cameras: the menu field
// behind the main menu for 30 s, ten minutes of a run weaving behind the follow camera, the end of
// the run, play-again and the menu field again. Every frame of the whole scene after its first is
// timed (logic, physics, the null renderer); the run's frames and the frames in which a fill
// routine runs are also counted apart, since that is where the field's own cost lands.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/render/Screen.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/run/GameSessionManager.h"
#include "game/run/PlayerCollisionHandler.h"
#include "game/playfield/ObstacleManager.h"
#include "game/progression/SaveData.h"
#include "game/scene/GameScene.h"
#include "game/scene/GameSystems.h"
#include "sdk/consent/DesktopConsentInformation.h"

namespace {

struct Frames {
    std::vector<double> all, run, filling, playAgain;
    double prewarm = 0.0;  // the frame that builds the pools
};

// The data folder of a returning player: terms accepted, consent given and the swipe hint seen, so
// the opening hands over to the main menu and the run goes on without a tap.
std::string PreparedDataFolder() {
    const auto dir = std::filesystem::temp_directory_path() / ("eggfield-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    game::SaveData save;
    save.settings.GDPRConsent = true;
    save.settings.hasSeenSwipeTutorial = true;
    const nlohmann::ordered_json j = save;
    std::ofstream(dir / "savedata.json") << j.dump(2);
    const nlohmann::json consent{{"status", static_cast<int>(sdk::ConsentStatus::Obtained)}, {"personalisedAds", true}};
    std::ofstream(dir / sdk::DesktopConsentInformation::kFileName) << consent.dump(2);
    return dir.string();
}

engine::Button* ShownButton(engine::Scene& scene, const char* name) {
    engine::GameObject* go = scene.FindIncludingInactive(name);
    return go && go->activeInHierarchy() ? go->GetComponent<engine::Button>() : nullptr;
}

void BM_FieldUpkeepOnTheGameScene(benchmark::State& state) {
    engine::Debug::SetConsoleEnabled(false);
    Frames frames;
    int fieldLines = 0;
    auto logLines = engine::Debug::logMessageReceived().Subscribe(
        [&](const std::string& text, const std::string&, engine::LogType) { fieldLines += text.starts_with("[ObstacleManager]"); });
    for (auto _ : state) {
        const std::string data = PreparedDataFolder();
        engine::DataFolder::SetPath(data);
        engine::PlayerPrefs::Reload();
        engine::Input::Reset();
        engine::Screen::SetSize(540, 960);
        engine::Random::InitState(7);
        engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
        engine::Engine eng;
        game::AddGameSystems(eng);
        eng.LoadScene(game::BuildGameScene);
        eng.Step(1.0 / 60.0);  // the scene's first frame, every start callback: not the field's
        engine::Scene& scene = eng.scene();
        game::ObstacleManager& field = *game::ObstacleManager::Instance;
        auto* egg = scene.FindIncludingInactive("EggBody")->GetComponent<game::PlayerCollisionHandler>();
        frames.all.clear();
        frames.run.clear();
        frames.playAgain.clear();
        frames.filling.clear();
        frames.all.reserve(45000);
        auto step = [&] {
            const int pooled = field.InstanceCount();
            const auto t0 = std::chrono::steady_clock::now();
            eng.Step(1.0 / 60.0);
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            frames.all.push_back(us);
            if (pooled == 0 && field.InstanceCount() > 0) frames.prewarm = us;
            if (field.isSpawningGradually || field.isSpawningInitially) frames.filling.push_back(us);
            return us;
        };

        for (int f = 0; f < 30 * 60; ++f) step();  // the opening, then the menu field
        engine::Button* start = ShownButton(scene, "StartButton");
        if (!start) {
            state.SkipWithError("the main menu's start button never showed");
            break;
        }
        start->onClick.Invoke();
        for (int f = 0; f < 400 && !game::GameSessionManager::Instance->GetIsRunning(); ++f) step();
        engine::Input::SetMousePresent(false);
        engine::Input::SetTouchscreenPresent(true);
        engine::Input::TouchDown({270.0f, 480.0f});
        for (int f = 1; f <= 10 * 60 * 60; ++f) {  // the run: the finger weaves, the egg never crashes
            const float t = static_cast<float>(f) / 60.0f;
            engine::Input::TouchMove(
                {270.0f + 220.0f * std::sin(6.2831853f * t / 9.0f) + 120.0f * std::sin(6.2831853f * t / 31.0f), 480.0f});
            egg->hasCollided = true;
            frames.run.push_back(step());
        }
        engine::Input::TouchUp({270.0f, 480.0f});
        egg->hasCollided = false;
        egg->OnCollisionEnter(engine::Collision{});  // the run ends as on a crash
        for (int f = 0; f < 5 * 60; ++f) step();
        engine::Button* again = ShownButton(scene, "GamePlayAgainButton");
        if (!again) again = ShownButton(scene, "ButtonOnPlayAgainClicked");
        if (again) again->onClick.Invoke();
        for (int f = 0; f < 20 * 60; ++f) frames.playAgain.push_back(step());  // play-again, the menu field again
        benchmark::DoNotOptimize(field.activeObstacles.size());
        std::filesystem::remove_all(data);
    }
    logLines.Reset();

    auto report = [&](const char* prefix, std::vector<double> v) {
        if (v.empty()) return;
        double sum = 0.0;
        for (double us : v) sum += us;
        std::sort(v.begin(), v.end());
        state.counters[std::string(prefix) + "frames"] = static_cast<double>(v.size());
        state.counters[std::string(prefix) + "avg_us"] = sum / static_cast<double>(v.size());
        state.counters[std::string(prefix) + "p99_us"] = v[v.size() * 99 / 100];
        state.counters[std::string(prefix) + "worst_us"] = v.back();
    };
    report("", frames.all);
    report("run_", frames.run);
    report("playagain_", frames.playAgain);
    state.counters["prewarm_us"] = frames.prewarm;
    report("fill_", frames.filling);
    state.counters["field_lines"] = fieldLines;
}
BENCHMARK(BM_FieldUpkeepOnTheGameScene)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
