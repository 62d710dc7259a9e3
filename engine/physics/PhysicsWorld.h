#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Types.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/math/Ray.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Scene;

// The physics scene of one engine: add it with engine.AddSystem<PhysicsWorld>(). Each fixed step
// it takes the transforms that game code wrote, advances the simulation by exactly one step of
// Time::fixedDeltaTime, writes dynamic bodies back, and raises the trigger and collision callbacks
// of that step.
//
// Reporting rules: a pair reports only when at least one side has a rigid body (kinematic or
// dynamic), so two static colliders never report; a pair with a trigger raises trigger callbacks,
// others collision callbacks; the layer collision matrix filters every pair. Enter and exit come in
// the step where the overlap begins or ends. A collider that is disabled, deactivated or destroyed
// leaves its pairs without an exit, and enters again when it comes back inside. Once a callback
// disables a collider, no further callback of that step involves it.
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the scene's engine (or of the current engine); logs once when there is none.
    static PhysicsWorld* Find(const Scene* scene = nullptr);

    void OnFixedStep(float dt) override;
    void OnSceneUnload() override;

    // Scene queries (Physics:: forwards here).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers);
    int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                        bool hitTriggers);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers);
    std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                                      int layerMask, bool hitTriggers);
    // Brings Bullet up to date with added, removed and moved colliders and bodies.
    void SyncTransforms();

    // For tests and benchmarks: objects in the simulation, touching pairs, steps taken.
    int simulatedObjectCount() const;
    int touchingPairCount() const;
    std::int64_t stepCount() const;
    // A collider tested every step keeps what its tree walk met near it (on; tests turn it off to
    // compare with a walk every step).
    static inline bool keepQueryCandidates = true;
    // A step that finds just the touching pairs it had keeps the list as it is (on; tests turn it
    // off to compare with the whole merge).
    static inline bool mergeUnchangedSteps = true;

private:
    // The component side: colliders and bodies join while enabled, and say when they changed.
    friend class Collider;
    friend class Rigidbody;
    void Register(Collider* c);
    void Unregister(Collider* c);
    void MarkDirty(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void MarkDirty(Rigidbody* rb);
    // Called when a component is destroyed without being disabled first (scene teardown).
    static void ReleaseProxy(Collider* c);
    static void ReleaseProxy(Rigidbody* rb);

    struct Impl;
    void OnLayerChanged(GameObject& object);
    static void LayerChangedHook(GameObject& object);

    std::unique_ptr<Impl> impl_;
    void (*previousLayerHook_)(GameObject&) = nullptr;
};

}  // namespace engine
