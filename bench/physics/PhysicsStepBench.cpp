// Cost of one physics step during a run: static obstacles, trigger pick-ups and one kinematic egg
// (its hull and its proximity box) moving through them. Also counts heap allocations per step,
// which should be none once the field is built.
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocationCounter.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

std::vector<engine::Vector3> EggVertices() {
    std::vector<engine::Vector3> v;
    for (int ring = 0; ring <= 8; ++ring) {
        const float phi = 3.14159265f * static_cast<float>(ring) / 8.0f;
        for (int seg = 0; seg < 12; ++seg) {
            const float theta = 6.2831853f * static_cast<float>(seg) / 12.0f;
            const float r = std::sin(phi) * (ring < 4 ? 0.42f : 0.5f);
            v.emplace_back(r * std::cos(theta), 0.6f * -std::cos(phi), r * std::sin(theta));
        }
    }
    return v;
}

struct Field {
    engine::Engine engine;
    engine::PhysicsWorld& world;
    engine::GameObject* rig = nullptr;
    engine::GameObject* eggRoot = nullptr;  // carries the egg's scale
    float heading = 0.0f;
    float time = 0.0f;
    engine::Vector3 position{0.0f, 0.6f, 0.0f};

    Field(int obstacles, int pickups) : world(engine.AddSystem<engine::PhysicsWorld>()) {
        engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
        engine::Scene& s = engine.scene();
        // Obstacles on a jittered grid of 2.5-unit cells around the origin.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(obstacles + pickups))));
        int placed = 0;
        for (int i = 0; i < side * side && placed < obstacles + pickups; ++i) {
            const float x = (static_cast<float>(i % side) - side * 0.5f) * 2.5f + 0.3f * static_cast<float>(i % 3);
            const float z = (static_cast<float>(i / side) - side * 0.5f) * 2.5f + 0.4f * static_cast<float>(i % 5);
            engine::GameObject* go = s.CreateGameObject(placed < obstacles ? "Obstacle" : "Pickup");
            go->transform()->SetPosition({x, 0.5f, z});
            if (placed < obstacles) {
                go->AddComponent<engine::BoxCollider>()->SetSize({0.8f + 0.1f * (i % 4), 1.0f, 0.8f});
            } else {
                auto* sphere = go->AddComponent<engine::SphereCollider>();
                sphere->SetRadius(0.4f);
                sphere->SetIsTrigger(true);
            }
            ++placed;
        }
        rig = s.CreateGameObject("Rig");
        rig->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        eggRoot = s.CreateGameObject("EggRoot", rig->transform());
        engine::GameObject* egg = s.CreateGameObject("Egg", eggRoot->transform());
        egg->SetTag("Player");
        egg->AddComponent<engine::MeshCollider>()->SetMesh(EggVertices());
        engine::GameObject* proximity = s.CreateGameObject("Proximity", rig->transform());
        auto* box = proximity->AddComponent<engine::BoxCollider>();
        box->SetSize({6, 2, 6});
        box->SetIsTrigger(true);
        rig->transform()->SetPosition(position);
    }

    // The rig moves at 7 units per second and weaves, as a steered run does, and the egg grows from
    // 1 to 3 over 20 s, so its hull is rescaled every step.
    void Advance(float dt) {
        time += dt;
        eggRoot->transform()->SetLocalScale(engine::Vector3(1.0f + 2.0f * std::fmod(time, 20.0f) / 20.0f));
        heading += 0.8f * dt * std::sin(position.x * 0.05f + position.z * 0.03f + 1.0f);
        position += engine::Vector3(std::sin(heading), 0.0f, std::cos(heading)) * (7.0f * dt);
        // Within the smallest field, so every size meets the same obstacles: only the field's size differs.
        const float limit = 18.0f;
        if (std::abs(position.x) > limit || std::abs(position.z) > limit) {
            position = {0.0f, 0.6f, 0.0f};
            heading += 2.0f;
        }
        rig->transform()->SetPosition(position);
        rig->transform()->SetRotation(engine::Quaternion(engine::Vector3(0.0f, heading, 0.0f)));
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const float dt = engine::Time::fixedDeltaTime();
    for (int i = 0; i < 1200; ++i) {  // warm up over one growth cycle: every pool and buffer at its size
        field.Advance(dt);
        field.world.OnFixedStep(dt);
    }
    const long before = benchsupport::AllocationCount();
    std::int64_t steps = 0;
    for (auto _ : state) {
        field.Advance(dt);
        field.world.OnFixedStep(dt);
        ++steps;
    }
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(benchsupport::AllocationCount() - before) / static_cast<double>(steps));
    state.counters["objects"] = field.world.simulatedObjectCount();
    state.SetLabel(std::to_string(state.range(0)) + " obstacles, " + std::to_string(state.range(1)) +
                   " pick-ups, 1 kinematic egg");
}
BENCHMARK(BM_PhysicsStep)->Args({300, 50})->Args({3000, 50})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
