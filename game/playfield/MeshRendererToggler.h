#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// Switches the mesh renderers under a fixed set of roots all at once. They are gathered once by
// CacheAllRenderers, so switching never searches the hierarchy.
class MeshRendererToggler : public engine::Component {
public:
    static inline engine::Ref<MeshRendererToggler> Instance;

    std::vector<engine::Ref<engine::GameObject>> targets;
    std::vector<std::vector<engine::Ref<engine::MeshRenderer>>> cachedRenderers;

    void Awake() override;

    void CacheAllRenderers();
    void DisableAll();
    void EnableAll();

private:
    void SetAll(bool enabled);
};

}  // namespace game
