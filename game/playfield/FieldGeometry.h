#pragma once
#include <vector>

#include "engine/core/Scene.h"
#include "engine/math/Bounds.h"
#include "engine/render/Camera.h"
#include "game/playfield/GroundRect.h"

namespace engine {
class Renderer;
}

namespace game {

// Ground arithmetic the spawners share: where the camera's view meets the ground, random points
// in the ring between two rectangles, and the drawn bounds of a template.
class FieldGeometry {
public:
    // Where the camera's ray through a viewport point meets the ground plane y = 0; the world
    // origin when the ray runs parallel to the ground or meets it behind (or at) its start.
    static engine::Vector3 GroundPointFromViewport(const engine::Camera* camera, const engine::Vector3& viewportPoint);

    // x, then z, each drawn over the rectangle's whole range; y = 0.
    static engine::Vector3 RandomPointInRect(const GroundRect& rect);

    // A point of spawn area s outside inner area v: up to four strips (left and right over s's
    // depth, near and far over v's width) picked by area; all of s when there is no strip.
    static engine::Vector3 RandomPointOutside(const GroundRect& s, const GroundRect& v);

    // World bounds of the renderers of a template's root and its switched-on descendants, read
    // from the template's prototype; a zero box at the template's position without renderers.
    static engine::Bounds TemplateRendererBounds(const engine::Prefab& prefab, engine::Scene& scene);

    // The renderers those bounds are made of: the prototype's own, then its switched-on
    // descendants', in hierarchy order.
    static std::vector<engine::Renderer*> TemplateRenderers(const engine::Prefab& prefab, engine::Scene& scene);

    // The camera's footprint on the world axes (the ground points of the four viewport corners)
    // grown by margin on every side.
    static GroundRect WorldGroundRect(const engine::Camera* camera, float margin);

    // True when pos lies within radius of the camera on the ground plane (false without a camera).
    static bool InsideSafeZone(const engine::Camera* camera, const engine::Vector3& pos, float radius);
};

}  // namespace game
