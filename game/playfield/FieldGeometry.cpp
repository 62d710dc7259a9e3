/*
 * Turns the camera's view into points and rectangles on the plane y = 0, draws random places in
 * rectangles and measures templates. GroundPointFromViewport casts one ray, and WorldGroundRect
 * boxes four such points. RandomPointOutside cuts the area around an inner rectangle into strips
 * and leaves the last draw to RandomPointInRect. Both template queries share one recursive walk,
 * so they agree on which renderers count. No state is kept between calls.
 */
#include "game/playfield/FieldGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace game {

namespace {

// The root is taken whatever its own active flag says; a switched-off child is passed over
// together with everything below it.
void CollectTemplateRenderers(engine::GameObject& node, std::vector<engine::Renderer*>& out) {
    for (engine::Renderer* r : node.GetComponents<engine::Renderer>()) out.push_back(r);
    for (engine::Transform* child : node.transform()->children())
        if (child->gameObject()->activeSelf()) CollectTemplateRenderers(*child->gameObject(), out);
}

}  // namespace

engine::Vector3 FieldGeometry::GroundPointFromViewport(const engine::Camera* camera, const engine::Vector3& viewportPoint) {
    if (!camera) return engine::Vector3(0.0f);
    const engine::Ray ray = camera->ViewportPointToRay(engine::Vector3(viewportPoint.x, viewportPoint.y, 0.0f));
    const float along = ray.direction.y;  // the ground's normal is straight up
    if (std::abs(along) < 1e-6f) return engine::Vector3(0.0f);
    // A ray from height 10 with direction.y -0.5 gives 20, and 10 + 20 * -0.5 is back at height 0.
    const float distance = -ray.origin.y / along;
    // Written as a negated test so that a NaN distance ends here too.
    if (!(distance > 0.0f)) return engine::Vector3(0.0f);
    return ray.GetPoint(distance);
}

engine::Vector3 FieldGeometry::RandomPointInRect(const GroundRect& rect) {
    const float x = engine::Random::Range(rect.xMin, rect.xMin + rect.width);
    const float z = engine::Random::Range(rect.zMin, rect.zMin + rect.depth);
    return engine::Vector3(x, 0.0f, z);
}

engine::Vector3 FieldGeometry::RandomPointOutside(const GroundRect& s, const GroundRect& v) {
    // Left and right take the corners, so near and far span only v's width and no strip overlaps
    // another. With s 0..10 and v 4..6 on both axes the areas are 40, 40, 8 and 8, together 96,
    // which is 100 less v's 4.
    GroundRect strips[4];
    int n = 0;
    if (v.xMin > s.xMin) strips[n++] = GroundRect{s.xMin, s.zMin, v.xMin - s.xMin, s.depth};
    if (v.xMax() < s.xMax()) strips[n++] = GroundRect{v.xMax(), s.zMin, s.xMax() - v.xMax(), s.depth};
    if (v.zMin > s.zMin) strips[n++] = GroundRect{v.xMin, s.zMin, v.width, v.zMin - s.zMin};
    if (v.zMax() < s.zMax()) strips[n++] = GroundRect{v.xMin, v.zMax(), v.width, s.zMax() - v.zMax()};
    if (n == 0) return RandomPointInRect(s);
    float total = 0.0f;
    for (int i = 0; i < n; ++i) total += strips[i].Area();
    // Drawing over the summed area weights each strip by its size. With areas 40, 40, 8 and 8, r =
    // 85 drops to 45, then to 5, and the third strip is chosen because 8 > 5.
    float r = engine::Random::Range(0.0f, total);
    int chosen = 0;  // r equal to the total picks no strip: the first one serves
    for (int i = 0; i < n; ++i) {
        if (strips[i].Area() > r) {
            chosen = i;
            break;
        }
        r -= strips[i].Area();
    }
    return RandomPointInRect(strips[chosen]);
}

engine::Bounds FieldGeometry::TemplateRendererBounds(const engine::Prefab& prefab, engine::Scene& scene) {
    engine::GameObject* proto = prefab ? prefab.Prototype(scene) : nullptr;
    if (!proto) return engine::Bounds();
    std::vector<engine::Renderer*> renderers;
    CollectTemplateRenderers(*proto, renderers);
    if (renderers.empty()) return engine::Bounds(proto->transform()->position(), engine::Vector3(0.0f));
    // Starting from a real renderer's box keeps any place that no renderer covers from stretching
    // the union.
    engine::Bounds b = renderers.front()->bounds();
    for (std::size_t i = 1; i < renderers.size(); ++i) b.Encapsulate(renderers[i]->bounds());
    return b;
}

std::vector<engine::Renderer*> FieldGeometry::TemplateRenderers(const engine::Prefab& prefab, engine::Scene& scene) {
    std::vector<engine::Renderer*> renderers;
    if (engine::GameObject* proto = prefab ? prefab.Prototype(scene) : nullptr) CollectTemplateRenderers(*proto, renderers);
    return renderers;
}

GroundRect FieldGeometry::WorldGroundRect(const engine::Camera* camera, float margin) {
    const engine::Vector3 corners[4] = {
        GroundPointFromViewport(camera, {0.0f, 0.0f, 0.0f}),
        GroundPointFromViewport(camera, {1.0f, 0.0f, 0.0f}),
        GroundPointFromViewport(camera, {0.0f, 1.0f, 0.0f}),
        GroundPointFromViewport(camera, {1.0f, 1.0f, 0.0f}),
    };
    float minX = corners[0].x, maxX = corners[0].x, minZ = corners[0].z, maxZ = corners[0].z;
    for (const auto& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    const float x0 = minX - margin, z0 = minZ - margin;
    return GroundRect{x0, z0, (maxX + margin) - x0, (maxZ + margin) - z0};
}

bool FieldGeometry::InsideSafeZone(const engine::Camera* camera, const engine::Vector3& pos, float radius) {
    if (!camera) return false;
    const engine::Vector3 c = camera->transform()->position();
    const float dx = pos.x - c.x, dz = pos.z - c.z;
    return std::sqrt(dx * dx + dz * dz) < radius;
}

}  // namespace game
