/*
 * Keeps the listed interface texts on one side by setting their horizontal alignment to right or
 * left, with the vertical one fixed at middle, and skips entries whose reference is empty.
 */
#include "game/localization/RTLTextManager.h"

#include "engine/core/Singleton.h"
#include "engine/ui/Text.h"

namespace game {

void RTLTextManager::Awake() { engine::ClaimSingleton(Instance, this); }

void RTLTextManager::SetRTL() {
    for (const auto& element : textElements)
        if (engine::Text* t = element.get()) t->SetAlignment(engine::HorizontalAlignment::Right, engine::VerticalAlignment::Middle);
}

void RTLTextManager::SetLTR() {
    for (const auto& element : textElements)
        if (engine::Text* t = element.get()) t->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
}

}  // namespace game
