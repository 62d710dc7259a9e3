/*
 * Answers clock queries from one static State, created on first use, that is advanced through the
 * reference state() hands out. While inFixedStep is set, deltaTime and time switch to the
 * fixed-step values, so component code can call the same two functions in either kind of update.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

Time::State& Time::state() {
    static State s;
    return s;
}

// Settings go back as well as clocks: scale 1, fixed step 0.02.
void Time::Reset() { state() = State{}; }

float Time::deltaTime() { return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(state().inFixedStep ? state().fixedTime : state().time); }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(state().unscaledTime); }
double Time::timeAsDouble() { return state().time; }
double Time::unscaledTimeAsDouble() { return state().unscaledTime; }
float Time::timeScale() { return state().timeScale; }
void Time::SetTimeScale(float scale) { state().timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
// Zero or a negative step is stored as 0.0001, so dividing by the step stays possible.
void Time::SetFixedDeltaTime(float step) { state().fixedDeltaTime = std::max(0.0001f, step); }
float Time::maximumDeltaTime() { return state().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float step) { state().maximumDeltaTime = std::max(0.0001f, step); }
std::int64_t Time::frameCount() { return state().frameCount; }
bool Time::inFixedStep() { return state().inFixedStep; }

}  // namespace engine
