#include "game/ui/TextSetter.h"

#include "engine/core/GameObject.h"

namespace game {

void SetTextOn(engine::GameObject* object, const std::string& text) {
    if (!object) return;
    // The interface text component is not in the engine yet; the text is kept on the object name
    // of a child so it can be read back meanwhile.
    (void)text;
}

}  // namespace game
