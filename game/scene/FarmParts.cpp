/*
 * Builds the coloured parts and the colliders from which the field's models are put together. A
 * model starts as a Piece placed in the world; Parts hang below it at local poses, take their mesh
 * from one of the shape methods and their material from Paint. Meshes and materials sit in static
 * maps keyed by their exact parameters, so objects with equal parameters share one instance until
 * the program ends. Changing a mesh or material in place therefore changes it on every object that
 * uses it.
 */
#include "game/scene/FarmParts.h"

#include <map>
#include <tuple>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace game {

namespace {

// Make runs only on a miss. The key must hold every parameter that shapes the mesh, or two
// different shapes would share one entry.
template <class Key, class Make>
std::shared_ptr<engine::Mesh> Cached(std::map<Key, std::shared_ptr<engine::Mesh>>& cache, const Key& key, Make make) {
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto mesh = make();
    // Done before the mesh is stored, so a hit returns it already flat shaded and the work is not
    // repeated on a shared mesh.
    mesh->MakeFlatShaded();
    cache.emplace(key, mesh);
    return mesh;
}

}  // namespace

// Must run before a layer is looked up by name, as the visibility box in FieldScenery does with
// NameToLayer. The collider helpers below use the numbers and don't depend on it.
void FarmParts::NameLayers() {
    engine::LayerMask::SetLayerName(kObstacleLayer, kObstacleLayerName);
    engine::LayerMask::SetLayerName(kPickupLayer, kPickupLayerName);
}

std::shared_ptr<engine::Material> FarmParts::Paint(const engine::Color& color) {
    static std::map<std::tuple<float, float, float, float>, std::shared_ptr<engine::Material>> cache;
    // Alpha is part of the key, so the same red, green and blue with another alpha gets its own
    // material.
    const auto key = std::make_tuple(color.r, color.g, color.b, color.a);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto material = std::make_shared<engine::Material>(engine::Shader::Lit(), "Farm");
    material->SetColor(color);
    cache.emplace(key, material);
    return material;
}

engine::GameObject* FarmParts::Part(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                    std::shared_ptr<engine::Mesh> mesh, const engine::Color& color,
                                    const engine::Vector3& localPosition, const engine::Vector3& localEuler) {
    engine::GameObject* go = scene.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(localPosition);
    go->transform()->SetLocalEulerAngles(localEuler);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    // The shared material means that recolouring one part through it would recolour all parts
    // painted in that colour; pass another colour to Part instead.
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Paint(color));
    return go;
}

engine::GameObject* FarmParts::Piece(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                     const engine::Vector3& at, float yaw) {
    engine::GameObject* go = scene.CreateGameObject(name, parent);
    // World position and rotation, set after parenting, so an offset or turn of the parent doesn't
    // move the piece. Part sets local values instead.
    go->transform()->SetPosition(at);
    go->transform()->SetEulerAngles({0, yaw, 0});
    return go;
}

std::shared_ptr<engine::Mesh> FarmParts::Box(const engine::Vector3& size) {
    static std::map<std::tuple<float, float, float>, std::shared_ptr<engine::Mesh>> cache;
    return Cached(cache, std::make_tuple(size.x, size.y, size.z), [&] { return engine::Primitives::Box(size); });
}

std::shared_ptr<engine::Mesh> FarmParts::Cylinder(float radius, float height, int segments) {
    static std::map<std::tuple<float, float, int>, std::shared_ptr<engine::Mesh>> cache;
    return Cached(cache, std::make_tuple(radius, height, segments),
                  [&] { return engine::Primitives::Cylinder(radius, height, segments); });
}

std::shared_ptr<engine::Mesh> FarmParts::Sphere(float radius, int segments, int rings) {
    static std::map<std::tuple<float, int, int>, std::shared_ptr<engine::Mesh>> cache;
    return Cached(cache, std::make_tuple(radius, segments, rings),
                  [&] { return engine::Primitives::Sphere(radius, segments, rings); });
}

std::shared_ptr<engine::Mesh> FarmParts::Cone(float radius, float height, int segments) {
    static std::map<std::tuple<float, float, int>, std::shared_ptr<engine::Mesh>> cache;
    return Cached(cache, std::make_tuple(radius, height, segments),
                  [&] { return engine::Primitives::Cone(radius, height, segments); });
}

// The centre is the middle of the box, not its foot: walls 6 high that stand on the ground need a
// centre at y = 3.
void FarmParts::SolidBox(engine::GameObject& object, const engine::Vector3& center, const engine::Vector3& size) {
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
    // An object has one layer, so the last collider helper called on it decides. Solid and trigger
    // shapes need separate objects.
    object.SetLayer(kObstacleLayer);
}

void FarmParts::SolidCapsule(engine::GameObject& object, const engine::Vector3& center, float radius, float height) {
    auto* capsule = object.AddComponent<engine::CapsuleCollider>();
    capsule->SetCenter(center);
    capsule->SetRadius(radius);
    capsule->SetHeight(height);
    object.SetLayer(kObstacleLayer);
}

void FarmParts::TriggerSphere(engine::GameObject& object, const engine::Vector3& center, float radius) {
    auto* sphere = object.AddComponent<engine::SphereCollider>();
    sphere->SetCenter(center);
    sphere->SetRadius(radius);
    // A trigger reports the overlap without blocking, so the egg passes through.
    sphere->SetIsTrigger(true);
    object.SetLayer(kPickupLayer);
}

}  // namespace game
