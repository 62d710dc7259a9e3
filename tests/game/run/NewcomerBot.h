#pragma once
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Types.h"
#include "tests/game/run/RunTestScene.h"

namespace engine {
class Camera;
}

// A first-time player who plays by what the run camera shows: about four times a second it looks
// at the screen and swipes towards the nearest yolk in sight, or away from an obstacle in sight
// that stands in its way. It knows nothing the screen does not show: where yolk will come, the
// field beyond the picture, or the rig's steering state (only the swipes it made itself). Hints
// that stop the game get the tap they ask for; the end screens get the buttons a player presses.
class NewcomerBot {
public:
    explicit NewcomerBot(RunTestScene& scene);

    struct RunResult {
        int score = 0;
        double seconds = 0;    // from the start button to the end of the run
        int yolkInSight = 0;   // pick-ups the bot saw during the run
        int swipes = 0;
        bool ended = false;
    };
    // Presses PLAY, plays until the egg crashes (at most limitSeconds of run time) and leaves the
    // run on the frame the run has ended.
    RunResult PlayRun(double limitSeconds = 180.0);
    // From the end of a run back to the menu through the end screens, as a player taps them;
    // false when the start button did not come back.
    bool BackToMenu();

    // What the bot sees of the field this frame, in world space.
    std::vector<engine::Vector3> YolkInSight() const;
    std::vector<engine::Bounds> ObstaclesInSight() const;

private:
    struct Swipe {
        engine::Vector2 from, to;
        int frames = 0, done = 0;
    };
    void Look();
    void StepSwipe();
    // The heading change (degrees, to the right) that keeps the way clear, nearest to wanted.
    float ClearHeading(float wanted, float keep, const std::vector<engine::Bounds>& obstacles) const;
    // Distance along a heading until the egg would touch one of the boxes; lookAhead when none.
    float FreeDistance(float headingDegrees, const std::vector<engine::Bounds>& obstacles) const;
    bool InSight(const engine::Vector3& p) const;
    static engine::Vector2 Thumb();
    void CountSeen(const engine::Vector3& p);

    RunTestScene& s_;
    engine::Camera* camera_ = nullptr;
    engine::GameObject* rig_ = nullptr;
    float believedTarget_ = 0.0f;  // the heading the bot's own swipes asked for
    double nextLook_ = 0.0;
    double lastSwipeEnd_ = -1e9;
    float speed_ = 0.0f;        // the egg's ground speed, as seen from frame to frame
    float yawVelocity_ = 0.0f;  // how fast it is turning
    bool swiping_ = false;
    Swipe swipe_;
    std::vector<engine::Vector3> seenYolk_;
    RunResult result_;
};
