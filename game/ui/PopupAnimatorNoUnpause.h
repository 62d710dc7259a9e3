#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
}

namespace game {

// Opens and closes one popup with the shared popup animation (sequential form), leaving the pause
// and the sound-effects mute alone.
class PopupAnimatorNoUnpause : public engine::Component {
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
