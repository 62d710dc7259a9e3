#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Camera;
class RawImage;
class RenderTexture;
}  // namespace engine

namespace game {

// Makes a second camera render into a screen-sized texture that a raw image of the interface shows.
class SecondCameraSetup : public engine::Component {
public:
    engine::Ref<engine::Camera> secondCamera;
    engine::Ref<engine::RawImage> rawImageDisplay;
    std::shared_ptr<engine::RenderTexture> renderTexture;

    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
