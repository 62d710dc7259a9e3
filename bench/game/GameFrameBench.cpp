// Frames of the real game scene during a seeded run at full field density. Headless: logic,
// physics and the renderer's CPU side, each frame timed over 60 s of run with the first second
// included (median, p99, worst). On software GL offscreen: frames a second with shadows, and the
// triangles, draw calls and shadow draws of a frame.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "GameRun.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_RunFrameHeadless(benchmark::State& state) {
    std::vector<double> us;
    for (auto _ : state) {
        state.PauseTiming();
        GameRun run(540, 960, false);
        run.StartRun();
        if (!run.ok()) {
            state.SkipWithError(run.error().c_str());
            return;
        }
        state.ResumeTiming();
        for (int i = 0; i < 60 * 60; ++i) {
            const auto t0 = Clock::now();
            run.Frame();
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        state.PauseTiming();
        const auto& f = engine::Graphics::backend().lastFrame();
        state.counters["draws"] = f.drawCalls;
        state.counters["shadowDraws"] = f.shadowDrawCalls;
        state.counters["triangles"] = f.triangles;
        state.ResumeTiming();
    }
    std::vector<double> firstSecond(us.begin(), us.begin() + std::min<std::size_t>(60, us.size()));
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["worst_us"] = us.back();
    state.counters["first_second_worst_us"] = *std::max_element(firstSecond.begin(), firstSecond.end());
}
BENCHMARK(BM_RunFrameHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);

// args: width, height, shadows (1 on)
void BM_RunFrameGL(benchmark::State& state) {
    GameRun run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
    if (!run.ok()) {
        state.SkipWithError(("no GL: " + run.error()).c_str());
        return;
    }
    const bool shadows = state.range(2) != 0;
    auto applyShadows = [&] {
        for (engine::Light* l : run.engine().scene().FindObjectsOfType<engine::Light>(true))
            if (l->type == engine::LightType::Directional && !shadows) l->shadows = engine::LightShadows::None;
    };
    applyShadows();
    run.StartRun();
    run.Frames(60);  // past the start's camera swing
    applyShadows();
    double draws = 0, shadowDraws = 0, triangles = 0;
    std::int64_t frames = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        run.Frame();
        const auto& f = engine::Graphics::backend().lastFrame();
        draws += f.drawCalls;
        shadowDraws += f.shadowDrawCalls;
        triangles += f.triangles;
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    state.counters["fps"] = static_cast<double>(frames) / seconds;
    state.counters["draws"] = draws / static_cast<double>(frames);
    state.counters["shadowDraws"] = shadowDraws / static_cast<double>(frames);
    state.counters["triangles"] = triangles / static_cast<double>(frames);
}
BENCHMARK(BM_RunFrameGL)
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

}  // namespace

int main(int argc, char** argv) {
    // As the program does: software GL is much faster with these thresholds.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
