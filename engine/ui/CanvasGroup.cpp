/*
 * Folds the enabled groups on an object and its ancestors into one alpha and two input switches,
 * working from the root down.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::Apply(const GameObject& object, Effect& effect) {
    for (const auto& c : object.components()) {
        auto* group = dynamic_cast<CanvasGroup*>(c.get());
        if (!group || !group->IsAlive() || !group->enabled()) continue;
        group->Fold(effect);
    }
}

void CanvasGroup::Fold(Effect& effect) const {
    if (ignoreParentGroups) {
        // Replaces all that was folded so far, including earlier groups on the same object, so
        // component order matters here.
        effect = Effect{alpha, interactable, blocksRaycasts};
    } else {
        effect.alpha *= alpha;
        effect.interactable = effect.interactable && interactable;
        effect.blocksRaycasts = effect.blocksRaycasts && blocksRaycasts;
    }
}

CanvasGroup::Effect CanvasGroup::Resolve(const GameObject& object) {
    const Transform* parent = object.transform()->parent();
    // The parents come first: alphas 0.5 above and 0.5 here give 0.25, or 0.5 if this group
    // ignores its parents.
    Effect effect = parent ? Resolve(*parent->gameObject()) : Effect{};
    Apply(object, effect);
    return effect;
}

} // namespace engine
