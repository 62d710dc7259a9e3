#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
}

namespace game {

// Opens and closes one popup with the shared popup animation (sequential form) and keeps the game
// paused while it is open: paused right after the open sound, resumed once the background has
// faded out.
class PopupAnimator : public engine::Component {
public:
    engine::Ref<engine::GameObject> popupObject;
    engine::Ref<engine::CanvasGroup> bgCanvas;
    float fadeDuration = 0.2f;

    void OpenPopup();
    void ClosePopup();

private:
    bool HasParts() const;
};

}  // namespace game
