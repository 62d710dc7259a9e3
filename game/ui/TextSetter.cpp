/*
 * Finds the component through the shared TextProperties type; a null object or one without text is
 * skipped.
 */
#include "game/ui/TextSetter.h"

#include "engine/core/Component.h"
#include "engine/ui/TextProperties.h"

namespace game {

void SetTextOn(engine::GameObject* object, const std::string& text) {
    if (!object) return;
    if (auto* t = object->GetComponent<engine::TextProperties>()) t->SetText(text);
}

}  // namespace game
