/*
 * Applies one opacity to every renderer below this object, swapping materials first and writing
 * "_Alpha" afterwards, so the value lands on whichever materials are then in use.
 * originalMaterials holds what was swapped out and also marks which renderers are already swapped.
 */
#include "game/presentation/SetTransparencyOnChildren.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

void SetTransparencyOnChildren::UpdateTransparency(float transparencyValue) {
    for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>()) {
        // Shadows are all or nothing: any value but 0 casts them in full.
        renderer->shadowCastingMode =
            transparencyValue != 0.0f ? engine::ShadowCastingMode::On : engine::ShadowCastingMode::Off;

        if (replacementMaterial) {
            if (transparencyValue != 1.0f) {
                // Saved and swapped only once; a second pass would store the copies as the
                // originals.
                if (!originalMaterials.contains(renderer)) {
                    // The renderer's own copies, so giving them back never touches a shared asset.
                    const auto& own = renderer->materials();
                    originalMaterials[renderer] = {engine::Ref<engine::Renderer>(renderer), own};
                    std::vector<std::shared_ptr<engine::Material>> replaced;
                    replaced.reserve(own.size());
                    for (std::size_t i = 0; i < own.size(); ++i)
                        replaced.push_back(std::make_shared<engine::Material>(*replacementMaterial));
                    renderer->SetMaterials(std::move(replaced));
                }
            } else {
                // The first renderer's pass restores all of them; for the rest the map is already
                // empty.
                ResetMaterials();
            }
        }

        for (const auto& m : renderer->materials())
            if (m && m->HasProperty("_Alpha")) m->SetFloat("_Alpha", transparencyValue);
    }
}

void SetTransparencyOnChildren::ResetMaterials() {
    // The saved Ref tells whether the renderer still exists; the raw pointer key is not
    // dereferenced.
    for (auto& [key, saved] : originalMaterials)
        if (engine::Renderer* renderer = saved.first.get()) renderer->SetMaterials(saved.second);
    originalMaterials.clear();
}

}  // namespace game
