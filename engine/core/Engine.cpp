/*
 * Drives the program one frame at a time. Step advances the clocks, runs posted functions, then
 * takes the scene and the systems through a fixed order of phases, with queued destroys and a
 * requested reload near the end. LoadScene keeps its builder so that a reload can run it again.
 * Posted functions wait in one process-wide list behind a mutex, not in the engine object.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
std::mutex g_postMutex;
std::vector<std::function<void()>> g_posted;
}  // namespace

Engine::Engine() : scene_(std::make_unique<Scene>(this)) {
    Time::Reset();
    Debug::MarkMainThread();
    g_current = this;
}

// Systems hear of the unload while the scene still exists, and they outlive it, so they are still
// there when its objects are torn down.
Engine::~Engine() {
    for (auto& [type, sys] : systems_) sys->OnSceneUnload();
    scene_.reset();
    // Systems go in reverse order of creation; later ones may use earlier ones.
    while (!systems_.empty()) systems_.pop_back();
    if (g_current == this) g_current = nullptr;
    std::lock_guard<std::mutex> lock(g_postMutex);
    g_posted.clear();
}

Engine* Engine::Current() { return g_current; }

void Engine::PostToMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(g_postMutex);
    g_posted.push_back(std::move(fn));
}

void Engine::RunPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(g_postMutex);
        // Taking the whole list lets the functions run without the lock: one that posts again does
        // not deadlock, and its new work waits for the next frame.
        batch.swap(g_posted);
    }
    for (auto& fn : batch) Guarded(fn);
}

void Engine::LoadScene(SceneBuilder builder) {
    builder_ = std::move(builder);
    scene_->BeginBuild();
    Guarded([&] { builder_(*scene_); });
    scene_->EndBuild();
}

void Engine::DoReload() {
    // Cleared first, so a reload requested during the unload or the rebuild survives and runs at
    // the end of the next frame.
    reloadRequested_ = false;
    for (auto& [type, sys] : systems_) sys->OnSceneUnload();
    scene_->DestroyAllForUnload();
    if (builder_) {
        scene_->BeginBuild();
        Guarded([&] { builder_(*scene_); });
        scene_->EndBuild();
    }
}

void Engine::Step(double realSeconds) {
    Time::State& t = Time::state();
    ++t.frameCount;
    realSeconds = std::max(0.0, realSeconds);
    t.unscaledDeltaTime = static_cast<float>(realSeconds);
    t.unscaledTime += realSeconds;
    // The cap applies before the scale: 0.5 real seconds with a maximum of 0.1 and a scale of 2
    // give 0.2.
    const double scaled = std::min(realSeconds, static_cast<double>(t.maximumDeltaTime)) * t.timeScale;
    t.deltaTime = static_cast<float>(scaled);

    Debug::FlushThreadQueue();
    RunPosted();
    for (auto& [type, sys] : systems_) sys->OnFrameStart();
    scene_->RunStarts();

    // Fixed steps catch up with scaled time; they stop while the time scale is 0.
    fixedAccumulator_ += scaled;
    const double step = t.fixedDeltaTime;
    int guard = 0;
    // The small tolerance keeps rounding from delaying a step that is due. With a step of 0.02, a
    // scaled 0.05 runs two steps and carries 0.01 over.
    while (fixedAccumulator_ + 1e-9 >= step && guard++ < 16) {
        fixedAccumulator_ -= step;
        t.fixedTime += step;
        t.inFixedStep = true;
        scene_->RunFixedUpdate();
        for (auto& [type, sys] : systems_) sys->OnFixedStep(static_cast<float>(step));
        t.inFixedStep = false;
        scene_->RunStarts();
    }
    // At the limit of 16 steps the remaining time is dropped, so one slow frame does not burden
    // the following ones.
    if (guard >= 16) fixedAccumulator_ = 0;

    t.time += scaled;
    scene_->RunStarts();
    scene_->RunUpdate();
    scene_->RunRoutines();
    scene_->RunInvokes();
    for (auto& [type, sys] : systems_) sys->OnAfterUpdate();
    scene_->RunLateUpdate();
    for (auto& [type, sys] : systems_) sys->OnAfterLateUpdate();
    for (auto& [type, sys] : systems_) sys->OnRender();
    scene_->ProcessDestroys();
    Debug::FlushThreadQueue();
    if (reloadRequested_) DoReload();
}

void Engine::RunFrames(int frames, double frameSeconds) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step(frameSeconds);
}

void Engine::RunSeconds(double seconds, double frameSeconds) {
    // Adding 0.5 rounds to the nearest frame, so a quotient of 59.9999 gives 60 frames.
    const int frames = static_cast<int>(seconds / frameSeconds + 0.5);
    RunFrames(frames, frameSeconds);
}

}  // namespace engine
