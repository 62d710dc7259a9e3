#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Shared alpha and input switches for an element and everything below it. Nested groups
// multiply their alphas and combine their switches (one group that is not interactable or does
// not block makes the whole subtree so), unless a group ignores its parents' groups.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of the enabled groups on an object and its parents.
    static Effect Resolve(const GameObject& object);
    // Folds this object's own enabled groups into the effect of its parents.
    static void Apply(const GameObject& object, Effect& effect);
    // Folds this group into the effect of what lies above it.
    void Fold(Effect& effect) const;
};

} // namespace engine
