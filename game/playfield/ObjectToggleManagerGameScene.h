#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Renderer;
}

namespace game {

// Switches a fixed list of objects active or inactive and a fixed list of renderers on or off.
class ObjectToggleManagerGameScene : public engine::Component {
public:
    static inline engine::Ref<ObjectToggleManagerGameScene> Instance;

    std::vector<engine::Ref<engine::GameObject>> objectsToToggle;
    std::vector<engine::Ref<engine::Renderer>> targetRenderers;

    void Awake() override;

    void SetActiveAll(bool enable);
};

}  // namespace game
