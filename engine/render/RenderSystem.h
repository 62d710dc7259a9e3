#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

// Renders the scene at the end of every frame with the current back end (Graphics::backend())
// at the screen's size (Screen). Presenting the frame is the program's business.
class RenderSystem : public EngineSystem {
public:
    void OnRender() override;
    SceneRenderer& sceneRenderer() { return renderer_; }

private:
    SceneRenderer renderer_;
};

}  // namespace engine
