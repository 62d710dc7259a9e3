#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

namespace game {

// Fades a whole object tree through the "_Alpha" of its materials. With a replacement material
// set, renderers below full opacity draw with copies of it and get their own materials back at 1.
class SetTransparencyOnChildren : public engine::Component {
public:
    std::shared_ptr<engine::Material> replacementMaterial;
    std::map<engine::Renderer*, std::pair<engine::Ref<engine::Renderer>, std::vector<std::shared_ptr<engine::Material>>>>
        originalMaterials;

    void UpdateTransparency(float transparencyValue);
    void ResetMaterials();
};

}  // namespace game
