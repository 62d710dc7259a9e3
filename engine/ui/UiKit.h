#pragma once
#include <string>

#include "engine/math/Types.h"

namespace engine {

class Canvas;
class Image;
class RectTransform;
class Scene;
class Text;
class GameObject;
class Transform;

// The plain building blocks of an interface made in code, with no look of their own: elements
// placed on their parent, labels, rounded images and panels, full-size layers, screen canvases.
// Sizes and positions are in canvas units.
class UiKit {
public:
    // An element whose pivot sits at `position` from the anchor point of its parent.
    static RectTransform* Element(Scene& scene, Transform* parent, const std::string& name, Vector2 anchor,
                                  Vector2 position, Vector2 size);
    // An element that fills its parent.
    static RectTransform* Stretched(Scene& scene, Transform* parent, const std::string& name);

    // Centred text that lets touches through to what it lies on.
    static Text* Label(Scene& scene, Transform* parent, const std::string& name, const std::string& text,
                       float fontSize, Vector2 anchor, Vector2 position, Vector2 size, const Color& color);

    // A rounded rectangle drawn from a sprite of the element's own size: its corners keep their
    // radius exactly. Added to an element that stands already, or as a new element.
    static Image* RoundedImage(GameObject& element, Vector2 size, float cornerRadius, const Color& color);
    static Image* Rounded(Scene& scene, Transform* parent, const std::string& name, Vector2 anchor, Vector2 position,
                          Vector2 size, const Color& color, float cornerRadius);
    // A rounded rectangle drawn from a small sprite, sliced: as cheap for a full-screen card as for
    // a button.
    static Image* Panel(Scene& scene, Transform* parent, const std::string& name, Vector2 anchor, Vector2 position,
                        Vector2 size, const Color& color, float cornerRadius);

    // A layer in one colour over the whole of its parent (a dimmer, a backdrop, a flash).
    static Image* Dimmer(Scene& scene, Transform* parent, const std::string& name, const Color& color);

    // A root object with a screen-space canvas drawn in the given order and its scaler.
    static Canvas* ScreenCanvas(Scene& scene, const std::string& name, int sortingOrder);
};

}  // namespace engine
