#pragma once
#include <cstdint>

namespace engine {

// The engine's clocks. Component code reads float seconds; the scheduler keeps doubles.
class Time {
public:
    static float deltaTime();           // scaled, clamped to maximumDeltaTime
    static float unscaledDeltaTime();
    static float time();                // scaled seconds since the scene started
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float step);
    static std::int64_t frameCount();
    static bool inFixedStep();

    // Frame loop only.
    struct State {
        double time = 0, unscaledTime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f;
        std::int64_t frameCount = 0;
        bool inFixedStep = false;
    };
    static State& state();
    static void Reset();
};

}  // namespace engine
