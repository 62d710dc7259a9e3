#include "sdk/desktopui/DesktopOverlay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"

namespace sdk {

using engine::Vector2;

engine::GameObject* DesktopOverlay::CreateCanvas(engine::Scene& scene, const std::string& name,
                                                 const engine::Color& backdrop) {
    engine::GameObject* root = scene.CreateGameObject(name);
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;
    root->AddComponent<engine::CanvasScaler>();
    // The backdrop is the full-screen hit target that stops touches meant for the game; the
    // group states outright that the whole form blocks and takes input.
    auto* group = root->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = true;
    group->interactable = true;
    auto* image = root->AddComponent<engine::Image>();
    image->color = backdrop;
    image->raycastTarget = true;
    scene.DontDestroyOnLoad(root);
    return root;
}

engine::RectTransform* DesktopOverlay::Element(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                               Vector2 anchor, Vector2 position, Vector2 size) {
    engine::RectTransform* rt = engine::RectTransform::Create(scene, name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

engine::RectTransform* DesktopOverlay::Panel(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                             Vector2 anchor, Vector2 position, Vector2 size, const engine::Color& color,
                                             float cornerRadius) {
    engine::RectTransform* rt = Element(scene, parent, name, anchor, position, size);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    // A small sprite is enough: slicing keeps its corners and stretches the middle.
    const int side = std::max(8, static_cast<int>(cornerRadius * 2.0f + 4.0f));
    image->sprite = engine::SpriteShapes::RoundedRectangle(side, side, cornerRadius);
    image->type = engine::Image::Type::Sliced;
    image->color = color;
    return rt;
}

engine::Text* DesktopOverlay::Label(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                    const std::string& text, float fontSize, Vector2 anchor, Vector2 position, Vector2 size,
                                    const engine::Color& color) {
    engine::RectTransform* rt = Element(scene, parent, name, anchor, position, size);
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
    t->SetWordWrapping(true);
    t->color = color;
    t->raycastTarget = false;
    return t;
}

engine::Button* DesktopOverlay::MakeButton(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                           const std::string& caption, Vector2 anchor, Vector2 position, Vector2 size,
                                           const engine::Color& color, const engine::Color& captionColor) {
    engine::RectTransform* rt = Panel(scene, parent, name, anchor, position, size, color, size.y * 0.3f);
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    Label(scene, rt->transform(), "Label", caption, size.y * 0.38f, Vector2(0.5f), Vector2(0.0f), size, captionColor);
    return button;
}

}  // namespace sdk
