#pragma once
#include <string>

namespace engine {
class GameObject;
}

namespace game {

// Sets the text of whichever text component the object carries (interface or 3D text).
void SetTextOn(engine::GameObject* object, const std::string& text);

}  // namespace game
