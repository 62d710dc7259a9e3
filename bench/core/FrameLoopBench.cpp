// Cost of one frame of the core loop with many pooled objects: components without per-frame
// callbacks and inactive objects should cost nothing.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

// Overrides no callback, so an object carrying it should add nothing to a frame.
class Settings : public engine::Component {
public:
    float weight = 1;
};

class Mover : public engine::Component {
public:
    void Update() override { transform()->Translate({0, 0, 0.01f}); }
};

// Pooled objects carry the same Mover as the moving ones and differ only in being inactive, so any
// time they add is the price of skipping them.
void BuildField(engine::Scene& s, int obstacles, int movers, int pooled) {
    for (int i = 0; i < obstacles; ++i) s.CreateGameObject("Obstacle")->AddComponent<Settings>();
    for (int i = 0; i < movers; ++i) s.CreateGameObject("Mover")->AddComponent<Mover>();
    for (int i = 0; i < pooled; ++i) {
        engine::GameObject* go = s.CreateGameObject("Pooled");
        go->AddComponent<Mover>();
        go->SetActive(false);
    }
}

// The argument is used twice: Arg(300) builds 300 obstacles, 10 movers and 300 pooled objects, 610
// in all. With the movers fixed at 10, growth between 300 and 3000 comes from the quiet objects.
void BM_FrameWithQuietObstacles(benchmark::State& state) {
    engine::Engine engine;
    const int obstacles = static_cast<int>(state.range(0));
    engine.LoadScene([&](engine::Scene& s) { BuildField(s, obstacles, 10, obstacles); });
    // An untimed first step keeps first-frame work, such as Start callbacks, out of the
    // measurement.
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    state.SetLabel(std::to_string(obstacles) + " quiet + " + std::to_string(obstacles) + " pooled, 10 moving");
}
BENCHMARK(BM_FrameWithQuietObstacles)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

void BM_DelayedCallsAndRoutines(benchmark::State& state) {
    class Ticker : public engine::Component {
    public:
        void Tick() {}
        std::span<const engine::Invokable> Invokables() const override {
            // Static because the returned span only points at the table, which must outlive the
            // call.
            static const engine::Invokable table[] = {ENGINE_INVOKABLE(Ticker, Tick)};
            return table;
        }
        void Start() override {
            InvokeRepeating("Tick", 0.0f, 0.2f);
            // The lambda must stay captureless: the closure is a temporary that dies with this
            // statement, while the coroutine goes on resuming.
            StartCoroutine([]() -> engine::Routine {
                for (;;) co_await engine::NextFrame{};
            }());
        }
    };
    engine::Engine engine;
    engine.LoadScene([](engine::Scene& s) {
        for (int i = 0; i < 50; ++i) s.CreateGameObject("Ticker")->AddComponent<Ticker>();
    });
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
}
BENCHMARK(BM_DelayedCallsAndRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
