#pragma once
#include <string>

#include "engine/math/Types.h"

namespace engine {
class Button;
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace sdk {

// What the desktop forms of the services share: a screen-space canvas of their own above
// everything the game shows, whose full-screen backdrop takes every touch so that nothing reaches
// the game below; the white card of a dialog with its title; their buttons and colours. Canvas
// units are those of a 1080 x 1920 screen; the elements come from engine::UiKit.
class DesktopOverlay {
public:
    // Above every canvas of the game.
    static constexpr int kSortingOrder = 30000;

    static constexpr engine::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
    static constexpr engine::Color kCard{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color kTitle{0.13f, 0.15f, 0.2f, 1.0f};
    static constexpr engine::Color kBody{0.28f, 0.3f, 0.36f, 1.0f};
    static constexpr engine::Color kGrey{0.85f, 0.87f, 0.9f, 1.0f};
    static constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

    // A root object with the canvas and the backdrop, kept across scene reloads (a form the player
    // has not answered stays up). Its own object is the backdrop: destroy it to close everything.
    static engine::GameObject* CreateCanvas(engine::Scene& scene, const std::string& name, const engine::Color& backdrop);

    // A dialog's white card ("Panel") in the middle of the screen, with its bold title ("Title")
    // at the top; returns the card, on which the rest of the dialog goes.
    static engine::Transform* Card(engine::Scene& scene, engine::Transform* root, engine::Vector2 size,
                                   const std::string& title, float titleSize, float innerWidth);

    static engine::Button* MakeButton(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                      const std::string& caption, engine::Vector2 anchor, engine::Vector2 position,
                                      engine::Vector2 size, const engine::Color& color, const engine::Color& captionColor);
};

}  // namespace sdk
