/*
 * Pairs a texture with a pixel rectangle and converts that rectangle to texture coordinates by
 * dividing by the texture's size.
 */
#include "engine/ui/Sprite.h"

#include "engine/render/Texture2D.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect pixelRect, Vector4 border, float pixelsPerUnit, std::string name)
    : texture_(std::move(texture)), rect_(pixelRect), border_(border), pixelsPerUnit_(pixelsPerUnit),
      name_(std::move(name)) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Vector4 border, std::string name) {
    // The size is read before the texture pointer is moved into the sprite below; a null texture
    // gives an empty rectangle.
    const Rect r(0, 0, texture ? static_cast<float>(texture->width()) : 0.0f,
                 texture ? static_cast<float>(texture->height()) : 0.0f);
    return std::make_shared<Sprite>(std::move(texture), r, border, 100.0f, std::move(name));
}

Vector2 Sprite::uvMin() const {
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return Vector2(0.0f);
    // A rectangle starting at x 64 in a texture 256 wide gives 0.25.
    return Vector2(rect_.x / static_cast<float>(texture_->width()), rect_.y / static_cast<float>(texture_->height()));
}

Vector2 Sprite::uvMax() const {
    // Without a usable size the two corners fall back to 0 and 1, the full range, which also
    // avoids dividing by zero.
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return Vector2(1.0f);
    return Vector2(rect_.xMax() / static_cast<float>(texture_->width()), rect_.yMax() / static_cast<float>(texture_->height()));
}

} // namespace engine
