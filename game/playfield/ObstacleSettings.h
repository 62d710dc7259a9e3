#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

// Per-template placement settings of an obstacle: random scale, rotation and material, the pool
// size factor, and the template an instance was made from.
class ObstacleSettings : public engine::Component {
public:
    struct FloatRange {
        float lower = 0.0f;
        float upper = 0.0f;
    };

    bool randomScale = false;
    FloatRange scaleFactorRange{1.0f, 1.0f};
    engine::Vector3 originalScale{1.0f};
    bool randomRotationX = false;
    FloatRange rotationXRange;
    bool randomRotationY = false;
    FloatRange rotationYRange;
    bool randomRotationZ = false;
    FloatRange rotationZRange;
    // Kept with the template data; placement does not use them.
    bool randomYPosition = false;
    FloatRange yPositionRange;
    std::vector<std::shared_ptr<engine::Material>> materials;
    int materialSlotIndex = 0;
    engine::Ref<engine::Renderer> rendererToRandomize;
    int spawnWeight = 1;
    bool isLargeObject = false;
    engine::Prefab originalPrefab;

    void Awake() override;
};

}  // namespace game
