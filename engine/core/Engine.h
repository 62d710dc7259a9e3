#pragma once
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

using SceneBuilder = std::function<void(Scene&)>;

// The frame loop: time, the scene, the systems. One engine is current at a time.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;

    static Engine* Current();

    Scene& scene() { return *scene_; }

    template <class T, class... Args> T& AddSystem(Args&&... args);
    template <class T> T* GetSystem() const;

    // Builds the scene: every creation callback, then (on the first frame) every start callback.
    void LoadScene(SceneBuilder builder);
    // Reloads at the end of the current frame (objects kept across reloads stay).
    void RequestSceneReload() { reloadRequested_ = true; }

    // One frame of realSeconds real time.
    void Step(double realSeconds);
    void RunFrames(int frames, double frameSeconds = 1.0 / 60.0);
    void RunSeconds(double seconds, double frameSeconds = 1.0 / 60.0);

    // Runs on the main thread at the start of the next frame; safe to call from any thread.
    static void PostToMainThread(std::function<void()> fn);

    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

private:
    void DoReload();
    void RunPosted();

    std::unique_ptr<Scene> scene_;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;
    SceneBuilder builder_;
    double fixedAccumulator_ = 0;
    bool reloadRequested_ = false;
    bool quitRequested_ = false;
};

template <class T, class... Args>
T& Engine::AddSystem(Args&&... args) {
    auto sys = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *sys;
    systems_.emplace_back(std::type_index(typeid(T)), std::move(sys));
    return ref;
}

template <class T>
T* Engine::GetSystem() const {
    for (const auto& [type, sys] : systems_)
        if (type == std::type_index(typeid(T))) return static_cast<T*>(sys.get());
    for (const auto& [type, sys] : systems_)
        if (auto* t = dynamic_cast<T*>(sys.get())) return t;
    return nullptr;
}

}  // namespace engine
