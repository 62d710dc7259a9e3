#pragma once
#include <string>

#include "engine/core/Scene.h"
#include "engine/math/Types.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// Building blocks of the menus' interface, in canvas units of the 1080 x 1920 reference screen:
// elements anchored at one point, labels (translated when given a key), rounded buttons and panels.
class UiKit {
public:
    static engine::RectTransform* Element(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                          engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
    // A centred, non-blocking text; with a key it follows the chosen language.
    static engine::Text* Label(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                               const std::string& text, float fontSize, engine::Vector2 position, engine::Vector2 box,
                               const engine::Color& color, const std::string& key = {}, bool header = false);
    // A rounded image that takes taps.
    static engine::Image* Rounded(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                  engine::Vector2 position, engine::Vector2 size, const engine::Color& color,
                                  float radius = 40.0f);
    // A rounded button with a caption (translated when given a key), its click sound and tick.
    static engine::Button* MakeButton(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                      const std::string& caption, engine::Vector2 position, engine::Vector2 size,
                                      const engine::Color& color, const std::string& key = {});
    // The click sound and the 40 ms tick of a button, where its object lacks them.
    static void AddFeedback(engine::GameObject& button);
    // Every button of the scene clicks and ticks, whichever builder made it.
    static void GiveEveryButtonFeedback(engine::Scene& scene);
    // A full-size dimming layer over its parent.
    static engine::Image* Dimmer(engine::Scene& scene, engine::Transform* parent, const std::string& name, float alpha);
};

}  // namespace game
