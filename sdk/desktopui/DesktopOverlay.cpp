/*
 * Supplies the building blocks of the desktop forms and holds no state of its own. A form first
 * calls CreateCanvas for its root, then places a card or panels under that root and adds buttons
 * with MakeButton. The caller attaches the click listeners and destroys the root when the form is
 * done.
 */
#include "sdk/desktopui/DesktopOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiKit.h"

namespace sdk {

using engine::UiKit;
using engine::Vector2;

engine::GameObject* DesktopOverlay::CreateCanvas(engine::Scene& scene, const std::string& name,
                                                 const engine::Color& backdrop) {
    engine::GameObject* root = UiKit::ScreenCanvas(scene, name, kSortingOrder)->gameObject();
    // The backdrop is the full-screen hit target that stops touches meant for the game; the
    // group states outright that the whole form blocks and takes input.
    auto* group = root->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = true;
    group->interactable = true;
    auto* image = root->AddComponent<engine::Image>();
    image->color = backdrop;
    image->raycastTarget = true;
    // A scene change does not remove this root, so whoever created it has to destroy it.
    scene.DontDestroyOnLoad(root);
    return root;
}

engine::Transform* DesktopOverlay::Card(engine::Scene& scene, engine::Transform* root, Vector2 size,
                                        const std::string& title, float titleSize, float innerWidth) {
    engine::Transform* card =
        UiKit::Panel(scene, root, "Panel", Vector2(0.5f), Vector2(0.0f), size, kCard, 48.0f)->transform();
    // Only the width follows the caller; the title's box stays 100 high, 80 below the card's top
    // anchor.
    UiKit::Label(scene, card, "Title", "<b>" + title + "</b>", titleSize, Vector2(0.5f, 1.0f), Vector2(0.0f, -80.0f),
                 Vector2(innerWidth, 100.0f), kTitle);
    return card;
}

engine::Button* DesktopOverlay::MakeButton(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                           const std::string& caption, Vector2 anchor, Vector2 position, Vector2 size,
                                           const engine::Color& color, const engine::Color& captionColor) {
    // The face's last argument and the caption's text size both scale with the height: a button
    // 100 high uses 30 and 38.
    engine::Image* face = UiKit::Panel(scene, parent, name, anchor, position, size, color, size.y * 0.3f);
    // The Button sits on the same object as its face, so the given name leads to the clickable
    // object itself.
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    UiKit::Label(scene, face->transform(), "Label", caption, size.y * 0.38f, Vector2(0.5f), Vector2(0.0f), size,
                 captionColor);
    return button;
}

}  // namespace sdk
