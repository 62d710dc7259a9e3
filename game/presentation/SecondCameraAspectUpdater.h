#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Camera;
}

namespace game {

// Keeps the second camera's aspect equal to the screen's whenever its interface rectangle resizes.
class SecondCameraAspectUpdater : public engine::Component {
public:
    engine::Ref<engine::Camera> secondCamera;

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange();

private:
    engine::Subscription sizeChanged;
};

}  // namespace game
