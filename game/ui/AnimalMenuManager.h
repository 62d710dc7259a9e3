#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine

namespace game {

// The collection list popup. Opening plays the popup sound, hides the menu's start and settings
// buttons, pauses, fades the dimming background in and then grows the list (0.2 s each, on real
// time); closing shrinks the list, fades the background out and undoes the rest. Each open or
// close, animated or instant, first stops the animation still running.
class AnimalMenuManager : public engine::Component {
public:
    static inline engine::Ref<AnimalMenuManager> Instance;
    static constexpr float kDuration = 0.2f;

    engine::Ref<engine::GameObject> menuPanel;
    engine::Ref<engine::CanvasGroup> fadeInTarget;
    engine::Ref<engine::Button> closeButton;

    void Awake() override;
    void Start() override;

    void OpenMenu();
    void CloseMenu();
    // The list at once, without sound, pause or button changes (the close-up returns to it).
    void OpenMenuInstant();
    // Hides the list at once, leaving the game paused and the buttons hidden (the close-up opens).
    void CloseMenuInstant();

private:
    engine::Routine OpenRoutine();
    engine::Routine CloseRoutine();
    engine::Routine BackgroundFade(float from, float to);
    void SetBackgroundLive(bool live);

    engine::RoutineHandle fadeCoroutine;
};

}  // namespace game
