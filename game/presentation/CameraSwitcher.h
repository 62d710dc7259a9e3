#pragma once
#include "engine/core/Component.h"

namespace engine {
class Camera;
class Light;
}  // namespace engine

namespace game {

// Switches between the main camera with its light and the menu camera with its light.
class CameraSwitcher : public engine::Component {
public:
    static inline engine::Ref<CameraSwitcher> Instance;

    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Camera> menuCamera;
    engine::Ref<engine::Light> gameLight;
    engine::Ref<engine::Light> menuLight;

    void Awake() override;

    void ShowOnlyMainCamera();
    void ShowOnlyMenuCamera();
    void EnableMainCameraAndLight();
    void DisableMainCameraAndLight();
    void EnableMenuCameraAndLight();
    void DisableMenuCameraAndLight();
    bool IsMainCameraActive() const;
    bool IsMenuCameraActive() const;
};

}  // namespace game
