/*
 * Assembles interface elements directly from engine components, with Element as the base that
 * Label and Rounded share. MakeButton layers a Button, its feedback and a centred caption on a
 * Rounded face, while Dimmer bypasses Element because it fills its parent instead of having a
 * fixed size. The new objects hang under the given parent, and the returned pointers let the
 * caller adjust them further.
 */
#include "game/scene/UiKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "game/scene/LocalizationObjects.h"
#include "game/ui/ButtonHapticController.h"
#include "game/ui/UIButtonSound.h"

namespace game {

using engine::Color;
using engine::Vector2;

engine::RectTransform* UiKit::Element(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                      Vector2 anchor, Vector2 position, Vector2 size) {
    engine::RectTransform* rt = engine::RectTransform::Create(scene, name, parent);
    // Both anchors sit on one point, so the size delta is the element's whole size and does not
    // grow with the parent.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

engine::Text* UiKit::Label(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                           const std::string& text, float fontSize, Vector2 position, Vector2 box, const Color& color,
                           const std::string& key, bool header) {
    engine::RectTransform* rt = Element(scene, parent, name, Vector2(0.5f), position, box);
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
    t->color = color;
    // Text lets presses through, so a caption covering a button's whole face does not take the
    // press from it.
    t->raycastTarget = false;
    if (!key.empty()) AddLocalizedText(*rt->gameObject(), key, header);
    return t;
}

engine::Image* UiKit::Rounded(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                              Vector2 position, Vector2 size, const Color& color, float radius) {
    engine::RectTransform* rt = Element(scene, parent, name, Vector2(0.5f), position, size);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    // The sprite needs whole pixels, so the casts drop fractions: a width of 99.5 gives a 99-pixel
    // sprite, while the element keeps 99.5. Sliced drawing then stretches the middle and leaves
    // the corners undistorted.
    image->sprite = engine::SpriteShapes::RoundedRectangle(static_cast<int>(size.x), static_cast<int>(size.y), radius);
    image->type = engine::Image::Type::Sliced;
    image->color = color;
    return image;
}

engine::Button* UiKit::MakeButton(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                  const std::string& caption, Vector2 position, Vector2 size, const Color& color,
                                  const std::string& key) {
    engine::Image* image = Rounded(scene, parent, name, position, size, color);
    engine::GameObject* go = image->gameObject();
    auto* button = go->AddComponent<engine::Button>();
    AddFeedback(*go);
    // The key is held back here because this Label has no menu argument to pass on. The
    // translation is attached just below with that flag set, which also keeps the caption from
    // getting it twice.
    engine::Text* label = Label(scene, go->transform(), "Label", caption, size.y * 0.42f, Vector2(0.0f), size,
                                Color(1, 1, 1, 1), {});
    if (!key.empty()) AddLocalizedText(*label->gameObject(), key, false, true);
    return button;
}

// Adds only what is missing, so a button that already has its sound gains just the haptic part.
void UiKit::AddFeedback(engine::GameObject& button) {
    if (!button.GetComponent<UIButtonSound>()) button.AddComponent<UIButtonSound>();
    if (!button.GetComponent<ButtonHapticController>()) button.AddComponent<ButtonHapticController>();
}

// Safe to repeat, but buttons created after the call are not covered.
void UiKit::GiveEveryButtonFeedback(engine::Scene& scene) {
    for (engine::Button* button : scene.FindObjectsOfType<engine::Button>(true)) AddFeedback(*button->gameObject());
}

// The image has no sprite, just a near-black tint whose opacity is the given alpha, from 0 for
// invisible to 1 for solid.
engine::Image* UiKit::Dimmer(engine::Scene& scene, engine::Transform* parent, const std::string& name, float alpha) {
    engine::RectTransform* rt = engine::RectTransform::Create(scene, name, parent);
    rt->StretchToParent();
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->color = Color(0.05f, 0.04f, 0.08f, alpha);
    return image;
}

}  // namespace game
