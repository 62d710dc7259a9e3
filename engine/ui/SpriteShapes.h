#pragma once

#include <memory>

namespace engine {

class Sprite;

// White shapes with smooth edges, drawn on the CPU, for images that are tinted by their colour.
// Images asking for the same shape share one texture, whose CPU copy goes once it is uploaded.
class SpriteShapes {
public:
    // A rounded rectangle whose corners are kept by slicing: stretch it to any size.
    static std::shared_ptr<Sprite> RoundedRectangle(int width, int height, float radius);
    static std::shared_ptr<Sprite> Circle(int diameter);
    static std::shared_ptr<Sprite> Star(int size, int points = 5, float innerRatio = 0.45f);
    // An arrow pointing right, with its shaft a third of the height.
    static std::shared_ptr<Sprite> Arrow(int width, int height);
};

} // namespace engine
