#pragma once
#include "engine/render/Texture.h"

namespace engine {

// An off-screen target a camera renders into. The back end makes its GPU storage on first use;
// Release frees it (the next use makes it again).
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    ~RenderTexture() override;

    int depth() const { return depthBits_; }
    bool isRenderTexture() const override { return true; }
    bool IsCreated() const { return created_; }
    void Create() { created_ = true; }
    void Release();

    // The target that reads without a source use: Unity-style "active" render texture.
    static RenderTexture* active();
    static void SetActive(RenderTexture* rt);

    void MarkCreated() { created_ = true; }

private:
    int depthBits_;
    bool created_ = false;
};

}  // namespace engine
