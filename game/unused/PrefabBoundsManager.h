#pragma once
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/math/Bounds.h"
#include "game/unused/PrefabBoundsData.h"

namespace game {

// Measures a template's bounds once and keeps, besides its own box, the boxes it covers when
// turned about the vertical axis in steps of 30 degrees, for lookups by any yaw. Templates are
// known by their names.
class PrefabBoundsManager : public engine::Component {
public:
    static inline engine::Ref<PrefabBoundsManager> Instance;

    std::unordered_map<std::string, PrefabBoundsData> boundsCache;

    void Awake() override;

    // A template already registered keeps its first measurement.
    void RegisterPrefab(const engine::Prefab& prefab);
    engine::Bounds GetBaseBounds(const engine::Prefab& prefab);
    engine::Bounds GetClosestYRotatedBounds(const engine::Prefab& prefab, float yRotation);

    engine::Bounds CalculateBounds(const engine::Prefab& prefab);
    static engine::Bounds CalculateRotatedYBounds(const engine::Bounds& bounds, float yAngle);
    // To the nearest multiple of 30 in [0, 360), halves to the even step: 15 -> 0, 45 -> 60.
    static int RoundToNearest30(float angle);

private:
    const PrefabBoundsData* Find(const engine::Prefab& prefab) const;
};

}  // namespace game
