#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"
#include "game/playfield/AutoDeactivateOnInvisible.h"

namespace game {

// Hides the starting objects (its children) and the animal copies once a run is under way by
// giving each a hide component, and takes back what it gave at the run's end.
class AttachAutoDeactivateToChildren : public engine::Component {
public:
    struct AddedComponents {
        engine::Ref<engine::GameObject> child;
        engine::Ref<AutoDeactivateOnInvisible> autoDeactivate;
        engine::Ref<engine::MeshRenderer> meshRenderer;
    };

    static inline engine::Ref<AttachAutoDeactivateToChildren> Instance;

    // The animal copies standing in the game scene, owned from the moment they are listed.
    std::vector<engine::Ref<engine::GameObject>> createdCopyAnimals;
    std::vector<AddedComponents> addedComponents;

    void Awake() override;
    void OnDisable() override;

    void AttachComponents();
    void DetachComponents();

private:
    void AttachTo(engine::GameObject& object);
};

}  // namespace game
