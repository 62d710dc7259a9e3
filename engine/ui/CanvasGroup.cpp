#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"


namespace engine {

void CanvasGroup::Apply(const GameObject& object, Effect& effect) {
    for (const auto& c : object.components()) {
        auto* group = dynamic_cast<CanvasGroup*>(c.get());
        if (!group || !group->IsAlive() || !group->enabled()) continue;
        if (group->ignoreParentGroups) {
            effect = Effect{group->alpha, group->interactable, group->blocksRaycasts};
        } else {
            effect.alpha *= group->alpha;
            effect.interactable = effect.interactable && group->interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
        }
    }
}

CanvasGroup::Effect CanvasGroup::Resolve(const GameObject& object) {
    const Transform* parent = object.transform()->parent();
    Effect effect = parent ? Resolve(*parent->gameObject()) : Effect{};
    Apply(object, effect);
    return effect;
}

} // namespace engine
