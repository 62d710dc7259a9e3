#pragma once
#include <string>

#include "engine/math/Types.h"

namespace engine {
class Button;
class GameObject;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The game's own interface pieces, built from engine::UiKit in canvas units of the 1080 x 1920
// reference screen: labels that follow the chosen language, and rounded buttons that click and tick.
class StyledUi {
public:
    // A centred, non-blocking text; with a key it follows the chosen language.
    static engine::Text* Label(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                               const std::string& text, float fontSize, engine::Vector2 position, engine::Vector2 box,
                               const engine::Color& color, const std::string& key = {}, bool header = false,
                               bool menu = false);
    // A rounded button with a caption (translated when given a key), its click sound and tick.
    static engine::Button* MakeButton(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                      const std::string& caption, engine::Vector2 position, engine::Vector2 size,
                                      const engine::Color& color, const std::string& key = {});
    // The click sound and the 40 ms tick of a button, where its object lacks them.
    static void AddFeedback(engine::GameObject& button);
    // Every button of the scene clicks and ticks, whichever builder made it.
    static void GiveEveryButtonFeedback(engine::Scene& scene);
};

}  // namespace game
