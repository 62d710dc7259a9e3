/*
 * Builds common interface elements as scene objects, each from a RectTransform plus the components
 * that draw it. Element and Stretched do the placing, and the label and image builders add their
 * component on top and return it, so that callers can adjust it further. RoundedImage and Panel
 * differ in the size of sprite they ask for, which decides how many elements can share a texture.
 */
#include "engine/ui/UiKit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"

namespace engine {

RectTransform* UiKit::Element(Scene& scene, Transform* parent, const std::string& name, Vector2 anchor,
                              Vector2 position, Vector2 size) {
    RectTransform* rt = RectTransform::Create(scene, name, parent);
    // Both anchors fall on the same point, so the element hangs from one spot of its parent
    // instead of stretching between two.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

RectTransform* UiKit::Stretched(Scene& scene, Transform* parent, const std::string& name) {
    RectTransform* rt = RectTransform::Create(scene, name, parent);
    rt->StretchToParent();
    return rt;
}

Text* UiKit::Label(Scene& scene, Transform* parent, const std::string& name, const std::string& text, float fontSize,
                   Vector2 anchor, Vector2 position, Vector2 size, const Color& color) {
    RectTransform* rt = Element(scene, parent, name, anchor, position, size);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    t->color = color;
    t->raycastTarget = false;
    return t;
}

Image* UiKit::RoundedImage(GameObject& element, Vector2 size, float cornerRadius, const Color& color) {
    auto* image = element.AddComponent<Image>();
    // The casts drop fractions: a width of 120.7 asks for a sprite 120 wide. Each different size
    // is a different shape, so elements share a texture only when size and radius agree.
    image->sprite = SpriteShapes::RoundedRectangle(static_cast<int>(size.x), static_cast<int>(size.y), cornerRadius);
    image->type = Image::Type::Sliced;
    image->color = color;
    return image;
}

Image* UiKit::Rounded(Scene& scene, Transform* parent, const std::string& name, Vector2 anchor, Vector2 position,
                      Vector2 size, const Color& color, float cornerRadius) {
    RectTransform* rt = Element(scene, parent, name, anchor, position, size);
    return RoundedImage(*rt->gameObject(), size, cornerRadius, color);
}

Image* UiKit::Panel(Scene& scene, Transform* parent, const std::string& name, Vector2 anchor, Vector2 position,
                    Vector2 size, const Color& color, float cornerRadius) {
    RectTransform* rt = Element(scene, parent, name, anchor, position, size);
    auto* image = rt->gameObject()->AddComponent<Image>();
    // Slicing keeps the small sprite's corners and stretches its middle.
    const int side = std::max(8, static_cast<int>(cornerRadius * 2.0f + 4.0f));
    // The side depends on the radius alone, so panels of any size with equal corners ask for the
    // same shape. Radius 12 gives 12 * 2 + 4 = 28; radius 1 would give 6 and is raised to 8.
    image->sprite = SpriteShapes::RoundedRectangle(side, side, cornerRadius);
    image->type = Image::Type::Sliced;
    image->color = color;
    return image;
}

Image* UiKit::Dimmer(Scene& scene, Transform* parent, const std::string& name, const Color& color) {
    RectTransform* rt = Stretched(scene, parent, name);
    auto* image = rt->gameObject()->AddComponent<Image>();
    // No sprite is set, so the colour alone makes up the layer; its alpha decides how much of what
    // lies below still shows.
    image->color = color;
    return image;
}

Canvas* UiKit::ScreenCanvas(Scene& scene, const std::string& name, int sortingOrder) {
    GameObject* root = scene.CreateGameObject(name);
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    root->AddComponent<CanvasScaler>();
    return canvas;
}

}  // namespace engine
