#pragma once
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Window.h"

// The real game scene on a seeded run, for measuring and for pictures: a fresh data folder with
// the terms accepted and the swipe hint seen, every system the program adds, frames of 1/60 s.
// With a GL window the frames are drawn on software GL offscreen; without one, the null back end
// does everything but the drawing.
class GameRun {
public:
    // Opens a GL window of width x height when gl is set (see ok() and error()).
    GameRun(int width, int height, bool gl, unsigned seed = 7);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // One frame; with a path, its picture is written as PNG before it is presented.
    bool Frame(const std::string& picture = {});
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Waits in the menu until the field has filled, then presses start. An untouchable egg passes
    // through obstacles, so that a run lasts as long as it is measured.
    void StartRun(bool untouchable = true);
    // Ends the run on a wall placed ahead of the player (a collider, not drawn), waits for the end
    // panel and presses play-again; false when a step does not come.
    bool EndAndPlayAgain();

    engine::Engine& engine() { return *engine_; }

private:
    std::string error_;
    std::string dataDir_;
    bool gl_;
    engine::Window window_;
    std::unique_ptr<engine::Engine> engine_;
};
