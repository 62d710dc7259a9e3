/*
 * Gives every texture its id at construction and reports that id to Graphics when the texture is
 * destroyed.
 */
#include "engine/render/Texture.h"

#include "engine/render/Graphics.h"
#include "engine/render/RenderAssetId.h"

namespace engine {

Texture::Texture(int width, int height) : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0), id_(NextRenderAssetId()) {}

Texture::~Texture() { Graphics::NotifyTextureDestroyed(id_); }

}  // namespace engine
