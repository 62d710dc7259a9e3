#pragma once
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace game {

// Shell pieces thrown apart two seconds after the crash: one of each template, somewhere in a
// sphere around scatterCenter, pushed out by an explosion force. The pieces are free objects.
class EggScatter : public engine::Component {
public:
    std::vector<engine::Prefab> eggShellPrefabs;
    // Its transform is the centre (handles hold objects).
    engine::Ref<engine::GameObject> scatterCenter;
    float scatterRadius = 5.0f;
    float scatterForce = 300.0f;

    void Start() override;
    void TriggerScatter();

    std::span<const engine::Invokable> Invokables() const override;
};

}  // namespace game
