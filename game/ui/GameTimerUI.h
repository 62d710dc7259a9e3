#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// The run timer of the HUD: the run's time survived in seconds with two decimals.
class GameTimerUI : public engine::Component {
public:
    static inline engine::Ref<GameTimerUI> Instance;

    engine::Ref<engine::GameObject> timerText;
    bool isRunning = true;

    void Awake() override;
    void Update() override;

    void StartTimerDisplay() { isRunning = true; }
    void StopTimerDisplay() { isRunning = false; }

private:
    static std::string FormatTime(float seconds);
    std::string shown;
};

}  // namespace game
