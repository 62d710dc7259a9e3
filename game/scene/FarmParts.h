#pragma once
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace game {

// Building blocks of the farmyard models: shared flat-coloured materials and meshes, parts with a
// mesh and a colour, and the layers the field's colliders sit on.
class FarmParts {
public:
    static constexpr int kObstacleLayer = 8;
    static constexpr int kPickupLayer = 9;
    static constexpr const char* kObstacleLayerName = "Obstacle";
    static constexpr const char* kPickupLayerName = "Pickup";

    // Names the two layers (a project setting shared by every scene).
    static void NameLayers();

    // One shared lit material per colour.
    static std::shared_ptr<engine::Material> Paint(const engine::Color& color);

    // A child object drawing mesh in color at a local pose.
    static engine::GameObject* Part(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                    std::shared_ptr<engine::Mesh> mesh, const engine::Color& color,
                                    const engine::Vector3& localPosition,
                                    const engine::Vector3& localEuler = engine::Vector3(0.0f));

    // An empty group standing on the ground at a world position, turned by yaw degrees.
    static engine::GameObject* Piece(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                     const engine::Vector3& at, float yaw);

    // Shared meshes, made once.
    static std::shared_ptr<engine::Mesh> Box(const engine::Vector3& size);
    static std::shared_ptr<engine::Mesh> Cylinder(float radius, float height, int segments = 12);
    static std::shared_ptr<engine::Mesh> Sphere(float radius, int segments = 10, int rings = 6);
    static std::shared_ptr<engine::Mesh> Cone(float radius, float height, int segments = 12);

    // Colliders on the obstacle layer (solid) or the pick-up layer (trigger), in the object's units.
    static void SolidBox(engine::GameObject& object, const engine::Vector3& center, const engine::Vector3& size);
    static void SolidCapsule(engine::GameObject& object, const engine::Vector3& center, float radius, float height);
    static void TriggerSphere(engine::GameObject& object, const engine::Vector3& center, float radius);
};

// Colours of the farmyard.
namespace farm {
inline constexpr engine::Color Hay{0.93f, 0.78f, 0.33f};
inline constexpr engine::Color HayShade{0.80f, 0.63f, 0.22f};
inline constexpr engine::Color Wood{0.66f, 0.44f, 0.24f};
inline constexpr engine::Color DarkWood{0.45f, 0.29f, 0.16f};
inline constexpr engine::Color LightWood{0.82f, 0.64f, 0.42f};
inline constexpr engine::Color BarnRed{0.78f, 0.20f, 0.17f};
inline constexpr engine::Color White{0.96f, 0.95f, 0.92f};
inline constexpr engine::Color Iron{0.35f, 0.36f, 0.40f};
inline constexpr engine::Color Stone{0.58f, 0.58f, 0.60f};
inline constexpr engine::Color MossStone{0.50f, 0.58f, 0.45f};
inline constexpr engine::Color Leaf{0.36f, 0.70f, 0.30f};
inline constexpr engine::Color DeepLeaf{0.22f, 0.52f, 0.25f};
inline constexpr engine::Color Bark{0.48f, 0.33f, 0.22f};
inline constexpr engine::Color Pumpkin{0.96f, 0.55f, 0.14f};
inline constexpr engine::Color Apple{0.86f, 0.16f, 0.16f};
inline constexpr engine::Color Yolk{1.0f, 0.78f, 0.12f};
inline constexpr engine::Color SkyBlue{0.45f, 0.70f, 0.92f};
}  // namespace farm

}  // namespace game
