#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// The one pause switch: time scale 0 with the sound effects muted, and back to 1.
class TimeManager : public engine::Component {
public:
    static inline engine::Ref<TimeManager> Instance;
    // Raised with true as the game pauses and false as it resumes; the sound effects follow it.
    static inline engine::Event<bool> OnPausedChanged;

    void Awake() override;

    void PauseGame();
    void ResumeGame();
    bool IsPaused() const { return isPaused; }

    // Pauses or resumes through the instance; without one, a line naming the caller.
    static void SetPaused(bool paused, const std::string& caller);

private:
    float originalTimeScale = 1.0f;
    bool isPaused = false;
};

}  // namespace game
