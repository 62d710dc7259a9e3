/*
 * Copies the run's survived time to the HUD text while the display is running, and remembers the
 * last string so that the text is set only when its two decimals change.
 */
#include "game/ui/GameTimerUI.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Singleton.h"
#include "engine/text/NumberFormat.h"
#include "game/ui/RunControls.h"
#include "game/ui/TextSetter.h"

namespace game {

void GameTimerUI::Awake() { engine::ClaimSingleton(Instance, this); }

void GameTimerUI::Update() {
    RunControls* run = RunControls::Instance.get();
    // While stopped or without a run, the text keeps its last value.
    if (!isRunning || !run) return;
    std::string text = engine::NumberFormat::Fixed(run->GetTimeSurvived(), 2);
    if (text == shown) return;
    shown = std::move(text);
    SetTextOn(timerText.get(), shown);
}

std::string GameTimerUI::FormatTime(float seconds) {
    const int minutes = static_cast<int>(std::floor(seconds / 60.0f));
    const int rest = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, rest);
    return buf;
}

}  // namespace game
