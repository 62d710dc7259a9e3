#pragma once
#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

// Generated low-poly meshes, each at most a few hundred triangles, centred on the origin and
// coloured through their vertex colours (white by default, so a material colour shows as is).
// Sizes follow the usual engine primitives: a unit box, a sphere of diameter 1, a cylinder and a
// capsule 2 high and 1 wide, a 10 x 10 ground plane facing up, a unit quad facing -z.
class Primitives {
public:
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1.0f), const Color& color = Color());
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 12, int rings = 8, const Color& color = Color());
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 14, const Color& color = Color());
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int capRings = 3,
                                         const Color& color = Color());
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 14, const Color& color = Color());
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1, const Color& color = Color());
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f, const Color& color = Color());
    // An egg standing on its wider end: `height` tall, `radius` at its widest.
    static std::shared_ptr<Mesh> Egg(float radius = 0.5f, float height = 1.3f, int segments = 14, int rings = 10,
                                     const Color& color = Color());
};

}  // namespace engine
