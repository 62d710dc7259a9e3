/*
 * Builds a throwaway engine with a physics world for a test and keeps a log of the physics
 * callbacks that reach an object. A test makes a PhysicsScene, places colliders through its
 * builders, attaches a Recorder where it wants to listen, advances with Step and then reads the
 * log. The physics settings, layer names and fixed step are set through static calls and shared by
 * the whole process, so PhysicsScene resets the first two both when it starts and when it ends.
 */
#pragma once
// Small scenes for the physics tests: an engine with a physics world, a fixed step of 1/60 s,
// builders for colliders, and a component that records every callback it receives.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physicstest {

using engine::Vector3;

// The names are copies and stay readable after the other object is destroyed. The two pointers are
// not owned and may be compared, but must not be followed once their object is gone.
struct Callback {
    std::string kind;   // "TriggerEnter", "CollisionStay", ...
    std::string other;  // the other collider's object
    std::int64_t step;  // physics step in which it came
    int contacts = 0;
    // Stays zero for trigger callbacks and for collisions that report no contacts.
    Vector3 normal{0.0f};  // first contact's normal
    engine::Rigidbody* otherBody = nullptr;
    engine::Transform* otherTransform = nullptr;
};

class Recorder : public engine::Component {
public:
    std::vector<Callback> calls;

    int Count(const std::string& kind) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& c : calls) n += c.kind == kind;
        return n;
    }
    std::vector<std::int64_t> Steps(const std::string& kind) const {
        std::vector<std::int64_t> out;
        for (const auto& c : calls)
            if (c.kind == kind) out.push_back(c.step);
        return out;
    }
    // The pointer leads into calls, so a later callback that makes the vector grow leaves it
    // dangling. Read it before stepping again.
    const Callback* First(const std::string& kind) const {
        for (const auto& c : calls)
            if (c.kind == kind) return &c;
        return nullptr;
    }

    void OnTriggerEnter(engine::Collider& o) override { Add("TriggerEnter", o); }
    void OnTriggerStay(engine::Collider& o) override { Add("TriggerStay", o); }
    void OnTriggerExit(engine::Collider& o) override { Add("TriggerExit", o); }
    void OnCollisionEnter(const engine::Collision& c) override { Add("CollisionEnter", *c.collider, &c); }
    void OnCollisionStay(const engine::Collision& c) override { Add("CollisionStay", *c.collider, &c); }
    void OnCollisionExit(const engine::Collision& c) override { Add("CollisionExit", *c.collider, &c); }

private:
    void Add(const char* kind, engine::Collider& other, const engine::Collision* c = nullptr) {
        // The step number comes from the world found at the time of the call, so a Recorder needs
        // a live PhysicsWorld. Callbacks of one step share a number, which lets tests compare
        // Steps lists for order and gaps.
        Callback cb{kind, other.gameObject()->name(), engine::PhysicsWorld::Find()->stepCount()};
        if (c) {
            cb.contacts = c->contactCount();
            // Contact 0 exists only when the count is above zero.
            if (cb.contacts > 0) cb.normal = c->GetContact(0).normal;
            cb.otherBody = c->rigidbody;
            cb.otherTransform = c->transform;
        }
        calls.push_back(cb);
    }
};

class PhysicsScene {
public:
    // The world is added to the engine first and the resets follow, so a test starts from default
    // settings whatever ran before it.
    PhysicsScene() : world(loop.AddSystem<engine::PhysicsWorld>()) {
        engine::Physics::ResetSettings();
        engine::LayerMask::ResetLayerNames();
        engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
    }
    ~PhysicsScene() {
        engine::Physics::ResetSettings();
        engine::LayerMask::ResetLayerNames();
    }

    engine::Scene& scene() { return loop.scene(); }

    // One frame of exactly one physics step.
    void Step(int steps = 1) {
        // The frame time equals the fixed step exactly, so no time is left over to cause a missed
        // or doubled step in a later frame.
        for (int i = 0; i < steps; ++i) loop.Step(static_cast<double>(engine::Time::fixedDeltaTime()));
    }

    engine::GameObject* Object(const std::string& name, const Vector3& position, engine::Transform* parent = nullptr) {
        engine::GameObject* go = scene().CreateGameObject(name, parent);
        go->transform()->SetPosition(position);
        return go;
    }

    engine::BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size = Vector3(1.0f),
                             bool trigger = false) {
        engine::GameObject* go = Object(name, position);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }

    engine::Rigidbody* Kinematic(engine::GameObject* go) {
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
        return rb;
    }

    // A trigger box of the given size at the origin, recorded, with a kinematic unit box inside.
    struct ZoneAndPlayer {
        engine::BoxCollider* zone;
        Recorder* zoneLog;
        engine::BoxCollider* player;
    };
    ZoneAndPlayer PlayerInZone(float zoneSize) {
        engine::BoxCollider* zone = Box("Zone", {0, 0, 0}, Vector3(zoneSize), true);
        auto* log = zone->gameObject()->AddComponent<Recorder>();
        engine::BoxCollider* player = Box("Player", {0, 0, 0});
        // The body goes on the player alone. The zone stays a collider without a body, and both
        // are centred at the origin, so they overlap from the first step.
        Kinematic(player->gameObject());
        return {zone, log, player};
    }

    // Must stay declared before world: members are initialised in this order, and world refers to
    // a system that loop owns.
    engine::Engine loop;
    engine::PhysicsWorld& world;
};

}  // namespace physicstest
