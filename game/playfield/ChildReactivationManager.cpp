#include "game/playfield/ChildReactivationManager.h"

#include <algorithm>

namespace game {

void ChildReactivationManager::RegisterDeactivatedChild(engine::GameObject* child) {
    if (!child) return;
    const bool listed = std::any_of(deactivatedChildren.begin(), deactivatedChildren.end(),
                                    [&](const engine::Ref<engine::GameObject>& r) { return r.get() == child; });
    if (!listed) deactivatedChildren.emplace_back(child);
}

void ChildReactivationManager::ReactivateAllChildren() {
    // A child that still carries its hide component hides again while we walk; it registers
    // anew in the fresh list instead of changing the one being walked.
    std::vector<engine::Ref<engine::GameObject>> listed;
    listed.swap(deactivatedChildren);
    for (const auto& ref : listed)
        if (engine::GameObject* child = ref.get()) child->SetActive(true);
}

}  // namespace game
