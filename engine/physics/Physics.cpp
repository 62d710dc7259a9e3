/*
 * Holds the global physics settings in one static object and forwards scene queries to the current
 * engine's PhysicsWorld. Changes to gravity or the layer matrix raise a version number, which a
 * world can compare with the one it remembered. A query looks up the world anew, turns its trigger
 * option into a plain bool and gives an empty result if there is no world.
 */
#include "engine/physics/Physics.h"

#include <array>
#include <cstdint>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

struct Settings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    // Row i: the layers that layer i collides with.
    std::array<std::uint32_t, LayerMask::kLayerCount> matrix;
    unsigned version = 1;
    Settings() { matrix.fill(~0u); }
};

// Built on first use, so code that runs during static initialisation can already read or change
// settings.
Settings& State() {
    static Settings s;
    return s;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < LayerMask::kLayerCount; }

}  // namespace

Vector3 Physics::gravity() { return State().gravity; }
void Physics::SetGravity(const Vector3& g) {
    State().gravity = g;
    ++State().version;
}
bool Physics::queriesHitTriggers() { return State().queriesHitTriggers; }
// The version stays put, since HitsTriggers reads the flag afresh for each query.
void Physics::SetQueriesHitTriggers(bool hit) { State().queriesHitTriggers = hit; }

// Both rows change together, which keeps the matrix symmetric. Ignoring layers 3 and 5 clears bit
// 5 (value 32) in row 3 and bit 3 (value 8) in row 5. The same layer given twice edits its own
// row, and an out-of-range layer changes nothing.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
    auto& m = State().matrix;
    const std::uint32_t b1 = 1u << layer1, b2 = 1u << layer2;
    const std::uint32_t before1 = m[layer1], before2 = m[layer2];
    if (ignore) {
        m[layer1] &= ~b2;
        m[layer2] &= ~b1;
    } else {
        m[layer1] |= b2;
        m[layer2] |= b1;
    }
    // Repeating a setting that already holds leaves the version alone, which spares the world a
    // refilter.
    if (m[layer1] != before1 || m[layer2] != before2) ++State().version;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return (State().matrix[layer1] & (1u << layer2)) == 0;
}

// With the default matrix the result is -1, all 32 bits set; an invalid layer collides with
// nothing.
int Physics::GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer)) return 0;
    return static_cast<int>(State().matrix[layer]);
}

void Physics::ResetSettings() {
    // A fresh Settings starts at version 1 again, which a world may already have seen. Carrying
    // the old count on, say from 7 to 8, keeps the reset visible as a change.
    const unsigned v = State().version;
    State() = Settings();
    State().version = v + 1;
}

unsigned Physics::settingsVersion() { return State().version; }

bool Physics::HitsTriggers(QueryTriggerInteraction triggers) {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        case QueryTriggerInteraction::UseGlobal: break;
    }
    return State().queriesHitTriggers;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Find();
    // Without a world the result is false and hitInfo keeps what the caller had in it.
    return world && world->Raycast(ray, hitInfo, maxDistance, layerMask, HitsTriggers(triggers));
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) return {};
    return world->RaycastAll(ray, maxDistance, layerMask, HitsTriggers(triggers));
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Find();
    // A result of 0 here leaves the caller's buffer as it was.
    if (!world) return 0;
    return world->RaycastNonAlloc(ray, results, maxDistance, layerMask, HitsTriggers(triggers));
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) return {};
    return world->OverlapSphere(center, radius, layerMask, HitsTriggers(triggers));
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world) return {};
    return world->OverlapBox(center, halfExtents, orientation, layerMask, HitsTriggers(triggers));
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->SyncTransforms();
}

}  // namespace engine
