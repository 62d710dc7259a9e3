#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "sdk/analytics/FakeAnalytics.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {
class GameSessionManager;
}

// How the scene's data folder starts.
enum class RunTestStart {
    // A returning player: the terms were accepted and consent given on an earlier start. The
    // constructor plays through the opening (splash and intro overlay) to the main menu.
    Returning,
    // The same data folder, but the scene stands at the opening's first frame (start-up tests).
    ReturningAtOpening,
    // The very first start: no terms, no consent. The scene stands at the opening's first frame.
    FirstStart,
};

// The real game scene, headless: every engine system the game uses, a 540 x 960 screen, a fresh
// data folder, seeded random numbers, recorded analytics, frames of 1/60 s. The swipe hint is
// marked as seen unless asked for, so runs go on without a tap.
class RunTestScene {
public:
    // beforeFirstFrame, when given, sees the built scene before its first frame.
    explicit RunTestScene(bool tutorialSeen = true, RunTestStart start = RunTestStart::Returning, int screenWidth = 540,
                          int screenHeight = 960, const std::function<void(engine::Scene&)>& beforeFirstFrame = {});
    ~RunTestScene();

    // Frames until the opening has handed over to the main menu: the splash and the intro overlay
    // are gone and the start button shows. Every scene load plays the opening again.
    void PlayThroughOpening();
    bool OpeningDone() const;
    // Writes the consent answer and the accepted terms into the data folder, as an earlier start
    // would have left them (before the scene loads them).
    static void WriteReturningPlayer(const std::string& dataDir, bool tutorialSeen);

    engine::Engine engine;
    sdk::FakeAnalytics analytics;
    std::string dataDir;

    game::GameSessionManager& session() const;
    engine::GameObject* Find(const std::string& name) const;
    bool Shown(const std::string& name) const;  // active in the hierarchy
    engine::Button* ButtonNamed(const std::string& name) const;

    void Frame() { engine.Step(1.0 / 60); }
    void Run(double seconds) { engine.RunSeconds(seconds); }
    // Scaled seconds since the scene started.
    double Now() const;
    // Frames until the scaled clock has passed t (seconds since `from`).
    void RunUntil(double from, double t);

    void PressStart();
    // A finger's tap on the centre of an active interface element, through the real input:
    // press, hold for two frames, release, two frames. False when no such element is shown.
    bool TapObject(const std::string& name);
    // The same tap at a screen point.
    void TapAt(engine::Vector2 at);
    // A wall across the rig's way a few units ahead, on the obstacle layer.
    engine::GameObject* PlaceObstacleAhead(float distance, float width = 8.0f);
    // Places an obstacle and runs until the run has ended; false if it never did within 5 s.
    bool EndRunOnObstacle();
    int EventCount(const std::string& name) const;
    const sdk::FakeAnalytics::Event* LastEvent(const std::string& name) const;
};
