#pragma once
#include <string>

#include "engine/math/Types.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace sdk {

// The pieces the desktop forms of the services draw with: a screen-space canvas of their own above
// everything the game shows, whose full-screen backdrop takes every touch so that nothing reaches
// the game below, and the few elements on it. Canvas units are those of a 1080 x 1920 screen.
class DesktopOverlay {
public:
    // Above every canvas of the game.
    static constexpr int kSortingOrder = 30000;

    // A root object with the canvas and the backdrop, kept across scene reloads (a form the player
    // has not answered stays up). Its own object is the backdrop: destroy it to close everything.
    static engine::GameObject* CreateCanvas(engine::Scene& scene, const std::string& name, const engine::Color& backdrop);

    // An element whose pivot sits at `position` from the anchor point of its parent.
    static engine::RectTransform* Element(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                          engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
    // A rounded rectangle in a colour.
    static engine::RectTransform* Panel(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                        engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                        const engine::Color& color, float cornerRadius);
    // Centred text that lets touches through to what it lies on.
    static engine::Text* Label(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                               const std::string& text, float fontSize, engine::Vector2 anchor, engine::Vector2 position,
                               engine::Vector2 size, const engine::Color& color);
    static engine::Button* MakeButton(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                      const std::string& caption, engine::Vector2 anchor, engine::Vector2 position,
                                      engine::Vector2 size, const engine::Color& color, const engine::Color& captionColor);
};

}  // namespace sdk
