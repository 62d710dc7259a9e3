/*
 * Passes one call on to all cached scale controllers and then to all cached active controllers, in
 * that order both ways; Awake gathers them once.
 */
#include "game/playfield/ObjectStateManager.h"

#include "engine/core/Singleton.h"

namespace game {

void ObjectStateManager::Awake() {
    // When the claim fails, nothing is gathered and the lists are left as they are.
    if (!engine::ClaimSingleton(Instance, this)) return;
    scaleControllers.clear();
    activeControllers.clear();
    for (auto* c : gameObject()->GetComponents<SingleObjectScaleController>()) scaleControllers.emplace_back(c);
    for (auto* c : gameObject()->GetComponents<SingleObjectActiveController>()) activeControllers.emplace_back(c);
}

void ObjectStateManager::DeactivateAndScaleDown() {
    for (const auto& c : scaleControllers)
        if (c) c->ScaleToZero();
    for (const auto& c : activeControllers)
        if (c) c->DeactivateObject();
}

void ObjectStateManager::ResetAndActivate() {
    for (const auto& c : scaleControllers)
        if (c) c->RestoreScale();
    for (const auto& c : activeControllers)
        if (c) c->ActivateObject();
}

}  // namespace game
