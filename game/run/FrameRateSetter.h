#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// Fixes the frame rate, the physics step and the vertical sync at start-up and logs the system's
// low-memory warnings. The frame rate follows the display; on Android vertical sync goes off and
// targetFrameRate is the target instead.
class FrameRateSetter : public engine::Component {
public:
    bool shouldSetFrameRateOnUpdate = false;
    int targetFrameRate = 60;

    void Start() override;
    void Update() override;

    // The display's refresh rate, rounded half to even, as the engine's target frame rate.
    void SetFrameRate();

    // The start-up steps for a platform; Start passes the one this build runs on.
    void ApplyStartSettings(bool android);
    static bool RunsOnAndroid();

private:
    engine::Subscription lowMemory_;
};

}  // namespace game
