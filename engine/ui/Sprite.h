#pragma once

#include <memory>
#include <string>

#include "engine/math/Types.h"
#include "engine/math/Rect.h"

namespace engine {

class Texture2D;

// A picture for images: a texture, the pixel rectangle of it to show (from the lower left) and
// the border widths (left, bottom, right, top, in pixels) that a sliced image keeps unstretched.
class Sprite {
public:
    Sprite(std::shared_ptr<Texture2D> texture, Rect pixelRect, Vector4 border = Vector4(0.0f),
           float pixelsPerUnit = 100.0f, std::string name = {});
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Vector4 border = Vector4(0.0f),
                                          std::string name = {});

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    const Vector4& border() const { return border_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const std::string& name() const { return name_; }
    // Texture coordinates of the rectangle's lower-left and upper-right corners.
    Vector2 uvMin() const;
    Vector2 uvMax() const;

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector4 border_;
    float pixelsPerUnit_;
    std::string name_;
};

} // namespace engine
