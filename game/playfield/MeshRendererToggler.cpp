/*
 * Switches cached mesh renderers on or off in one pass; CacheAllRenderers must run first, and
 * again after the targets change.
 */
#include "game/playfield/MeshRendererToggler.h"

#include "engine/core/Singleton.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void MeshRendererToggler::Awake() { engine::ClaimSingleton(Instance, this); }

void MeshRendererToggler::CacheAllRenderers() {
    // One list per target, in the same order; an unset target keeps its place with an empty list,
    // and renderers destroyed since are skipped when switching.
    cachedRenderers.assign(targets.size(), {});
    for (std::size_t i = 0; i < targets.size(); ++i) {
        engine::GameObject* target = targets[i].get();
        if (!target) continue;
        for (auto* r : target->GetComponentsInChildren<engine::MeshRenderer>(true)) cachedRenderers[i].emplace_back(r);
    }
}

void MeshRendererToggler::DisableAll() { SetAll(false); }

void MeshRendererToggler::EnableAll() { SetAll(true); }

void MeshRendererToggler::SetAll(bool enabled) {
    for (const auto& entry : cachedRenderers)
        for (const auto& ref : entry)
            if (engine::MeshRenderer* r = ref.get()) r->SetEnabled(enabled);
}

}  // namespace game
