/*
 * Applies one flag to the listed objects first and then to the listed renderers, skipping entries
 * that are gone; the instance reference is claimed only if empty.
 */
#include "game/playfield/ObjectToggleManagerGameScene.h"

#include "engine/core/Singleton.h"
#include "engine/render/Renderer.h"

namespace game {

void ObjectToggleManagerGameScene::Awake() { engine::ClaimSingletonIfEmpty(Instance, this); }

void ObjectToggleManagerGameScene::SetActiveAll(bool enable) {
    for (const auto& ref : objectsToToggle)
        if (engine::GameObject* o = ref.get()) o->SetActive(enable);
    for (const auto& ref : targetRenderers)
        if (engine::Renderer* r = ref.get()) r->SetEnabled(enable);
}

}  // namespace game
