// Ten simulated minutes of a run over the farmyard field at the run camera: the cost of one frame
// of the field's upkeep (despawning, refill checks and fills, area refreshes, pick-ups), alone and
// with the physics world that takes in the colliders of every placed obstacle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Quat.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/scene/Playfield.h"

namespace {

void BM_FieldUpkeepTenMinutes(benchmark::State& state) {
    engine::Debug::SetConsoleEnabled(false);
    std::vector<double> frameMicros;
    for (auto _ : state) {
        engine::Screen::SetSize(540, 960);
        engine::Random::InitState(7);
        engine::Engine eng;
        // Arg 1: with the physics world, so activating and moving pooled colliders is counted too.
        if (state.range(0) == 1) eng.AddSystem<engine::PhysicsWorld>();
        engine::Camera* camera = nullptr;
        game::ScorePowerupSpawner* pickups = nullptr;
        game::ObstacleManager* field = nullptr;
        eng.LoadScene([&](engine::Scene& s) {
            camera = s.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
            game::PlayfieldRefs refs;
            game::PlayfieldOptions options;
            options.gameplayCamera = camera;
            game::BuildPlayfield(s, options, refs);
            field = refs.obstacleManager;
            pickups = refs.scorePowerupSpawner;
        });
        engine::Vector3 rig(0.0f);
        const float d = 20.0f * 0.70710678f;
        auto place = [&](float t) {
            const float yaw = 50.0f * std::sin(t * 0.15f) + 20.0f * std::sin(t * 0.6f);
            const engine::Quaternion heading = engine::Quat::Euler(0, yaw, 0);
            rig += heading * engine::Vector3(0, 0, 12.0f / 60.0f);
            camera->transform()->SetPositionAndRotation(rig + heading * engine::Vector3(0, d, -d),
                                                        engine::Quat::Euler(45, yaw, 0));
        };
        place(0.0f);
        eng.RunSeconds(2.6);  // pools built, initial fill started
        pickups->StartSpawningWithDelay(2.0f);
        frameMicros.clear();
        frameMicros.reserve(36000);
        for (int frame = 1; frame <= 36000; ++frame) {
            place(frame / 60.0f);
            const auto t0 = std::chrono::steady_clock::now();
            eng.Step(1.0 / 60.0);
            const auto t1 = std::chrono::steady_clock::now();
            frameMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
        benchmark::DoNotOptimize(field->activeObstacles.size());
    }
    double sum = 0.0;
    for (double us : frameMicros) sum += us;
    std::vector<double> sorted = frameMicros;
    std::sort(sorted.begin(), sorted.end());
    state.counters["frames"] = static_cast<double>(frameMicros.size());
    state.counters["avg_us"] = sum / static_cast<double>(frameMicros.size());
    state.counters["p99_us"] = sorted[sorted.size() * 99 / 100];
    state.counters["worst_us"] = sorted.back();
}
BENCHMARK(BM_FieldUpkeepTenMinutes)->ArgName("physics")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
