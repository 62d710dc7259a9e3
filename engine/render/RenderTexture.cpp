/*
 * Keeps a render target's created flag and depth bits, plus one process-wide active target held as
 * a plain, non-owning pointer.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/Graphics.h"

namespace engine {

namespace {
RenderTexture*& ActiveSlot() {
    static RenderTexture* active = nullptr;
    return active;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits) : Texture(width, height), depthBits_(depthBits) {
    wrapMode = TextureWrapMode::Clamp;
}

RenderTexture::~RenderTexture() {
    // Otherwise the slot would keep pointing at a destroyed texture.
    if (ActiveSlot() == this) ActiveSlot() = nullptr;
}

void RenderTexture::Release() {
    created_ = false;
    Graphics::NotifyTextureDestroyed(id());
}

RenderTexture* RenderTexture::active() { return ActiveSlot(); }
void RenderTexture::SetActive(RenderTexture* rt) { ActiveSlot() = rt; }

}  // namespace engine
