/*
 * Caches each template's bounding boxes by name so that later lookups need no measuring.
 * RegisterPrefab must come first: it measures the base box and derives the turned ones from it.
 * The two getters only read the cache, through Find, and a turned lookup first rounds its yaw to a
 * stored key.
 */
#include "game/unused/PrefabBoundsManager.h"

#include <cmath>

#include "engine/core/Singleton.h"
#include "engine/math/Mathf.h"
#include "game/base/CustomLogger.h"
#include "game/playfield/FieldGeometry.h"

namespace game {

namespace {
constexpr int kStep = 30;
}

void PrefabBoundsManager::Awake() { engine::ClaimSingleton(Instance, this); }

engine::Bounds PrefabBoundsManager::CalculateBounds(const engine::Prefab& prefab) {
    engine::GameObject* proto = prefab ? prefab.Prototype(*scene()) : nullptr;
    if (!proto) return engine::Bounds();
    if (FieldGeometry::TemplateRenderers(prefab, *scene()).empty())
        return engine::Bounds(proto->transform()->position(), engine::Vector3(0.0f));
    // The union's size as measured; its centre relative to the template.
    engine::Bounds b = FieldGeometry::TemplateRendererBounds(prefab, *scene());
    b.center = proto->transform()->InverseTransformPoint(b.center);
    return b;
}

// The upright box around the turned box: each horizontal extent gathers the share both sides throw
// onto its axis. Extents (2, 1, 1) become (1, 1, 2) at 90 degrees and about (2.23, 1, 1.87) at 30.
// Absolute values keep extents positive in every quadrant.
engine::Bounds PrefabBoundsManager::CalculateRotatedYBounds(const engine::Bounds& bounds, float yAngle) {
    const float rad = yAngle * engine::Mathf::Deg2Rad;
    const float c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
    const engine::Vector3& e = bounds.extents;
    engine::Bounds rotated;
    rotated.center = bounds.center;
    rotated.extents = engine::Vector3(c * e.x + s * e.z, e.y, s * e.x + c * e.z);
    return rotated;
}

int PrefabBoundsManager::RoundToNearest30(float angle) {
    // A yaw that is not a number has no step; the unturned box serves.
    if (!std::isfinite(angle)) return 0;
    // fmod keeps the sign, so negative yaws are lifted by a full turn: -20 becomes 340, then step
    // 11, which is 330. A yaw of 350 rounds to step 12, or 360, which wraps to 0.
    float a = std::fmod(angle, 360.0f);
    if (a < 0.0f) a += 360.0f;
    const int rounded = static_cast<int>(std::nearbyint(a / static_cast<float>(kStep))) * kStep;
    return rounded == 360 ? 0 : rounded;
}

void PrefabBoundsManager::RegisterPrefab(const engine::Prefab& prefab) {
    if (boundsCache.count(prefab.name())) return;
    PrefabBoundsData data;
    data.baseBounds = CalculateBounds(prefab);
    // Every box is derived from the base box, not from the previous one, so no growth adds up. The
    // keys are exactly the values RoundToNearest30 can return, which the at() lookup relies on.
    for (int angle = 0; angle < 360; angle += kStep)
        data.yRotatedBounds[angle] = CalculateRotatedYBounds(data.baseBounds, static_cast<float>(angle));
    boundsCache.emplace(prefab.name(), std::move(data));
}

// Null means not registered; the getters turn that into a default box, so the log line is the
// caller's only other sign.
const PrefabBoundsData* PrefabBoundsManager::Find(const engine::Prefab& prefab) const {
    auto it = boundsCache.find(prefab.name());
    if (it != boundsCache.end()) return &it->second;
    CustomLogger::Log("PrefabBoundsManager", "Prefab not registered in PrefabBoundsManager: " + prefab.name());
    return nullptr;
}

engine::Bounds PrefabBoundsManager::GetBaseBounds(const engine::Prefab& prefab) {
    const PrefabBoundsData* data = Find(prefab);
    return data ? data->baseBounds : engine::Bounds();
}

engine::Bounds PrefabBoundsManager::GetClosestYRotatedBounds(const engine::Prefab& prefab, float yRotation) {
    const PrefabBoundsData* data = Find(prefab);
    return data ? data->yRotatedBounds.at(RoundToNearest30(yRotation)) : engine::Bounds();
}

}  // namespace game
