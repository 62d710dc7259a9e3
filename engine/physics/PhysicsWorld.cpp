/*
 * Keeps the engine's colliders and rigid bodies in step with a Bullet world and drives each fixed
 * step. Registering a component gives it a proxy, puts that on an index-tracked list and marks it
 * dirty for the next Flush, which comes with a step or with SyncTransforms. A step then simulates,
 * writes poses back, computes contacts and dispatches the results. The lists hold raw pointers
 * while the components own the proxies, so a proxy must be unregistered before it is destroyed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// Removes p from a list whose entries remember their index in the member `index`.
template <class T>
void SwapRemove(std::vector<T*>& list, T* p, std::size_t T::*index) {
    // Takes constant time but changes the order: removing B from A, B, C, D gives A, D, C, with
    // D's index now 1. If p is itself the last entry, these writes land on p, so its index is
    // cleared only at the end.
    T* last = list.back();
    list[p->*index] = last;
    last->*index = p->*index;
    list.pop_back();
    p->*index = SIZE_MAX;
}

PhysicsWorld* g_hookWorld = nullptr;

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld* owner) : self(owner) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&stepFilter);
    // A moving proxy's tree box reaches ahead of it by a quarter of its size, so that a box that
    // moves every step (the player's) is not re-sorted and re-collided with the tree every step.
    // Every query still tests the exact shapes.
    broadphase.setVelocityPrediction(0.5f);
    // Bullet then refreshes the boxes of active objects only; a static object that was moved needs
    // its box updated separately.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(ToBt(Physics::gravity()));
    settingsVersion = Physics::settingsVersion();
    stack.reserve(256);
    found.reserve(64);
    foundOrder.reserve(64);
    mergeScratch.reserve(64);
    memoMet.reserve(256);
    runStarts.reserve(16);
    foundContacts.reserve(256);
    pairs.reserve(64);
    newPairs.reserve(64);
    pairContacts.reserve(256);
    newContacts.reserve(256);
    events.reserve(64);
    flipped.reserve(kMaxContactsPerPair);
    rayHits.reserve(32);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(this)) {
    // The hook found here is remembered and called after this world's own handling, so an earlier
    // listener keeps working.
    previousLayerHook_ = GameObject::onLayerChanged;
    GameObject::onLayerChanged = &PhysicsWorld::LayerChangedHook;
    g_hookWorld = this;
    // Colliders and bodies that were enabled before the world existed join it now.
    if (Engine* engine = Engine::Current()) {
        for (Rigidbody* rb : engine->scene().FindObjectsOfType<Rigidbody>())
            if (rb->isActiveAndEnabled() && !rb->world_) {
                rb->world_ = this;
                Register(rb);
            }
        for (Collider* c : engine->scene().FindObjectsOfType<Collider>())
            if (c->isActiveAndEnabled() && !c->world_) {
                c->world_ = this;
                Register(c);
            }
    }
}

PhysicsWorld::~PhysicsWorld() {
    if (g_hookWorld == this) g_hookWorld = nullptr;
    // The earlier hook is put back only if this one is still installed; a hook set later by other
    // code stays.
    if (GameObject::onLayerChanged == &PhysicsWorld::LayerChangedHook) GameObject::onLayerChanged = previousLayerHook_;
    // Whatever is still registered leaves the simulation; the components keep their proxies.
    for (ColliderProxy* p : impl_->colliders) {
        impl_->RemoveObject(p);
        impl_->Forget(p);
        // Register returns early on a proxy that claims to be registered, so a kept proxy could
        // not join another world with this flag set.
        p->registered = false;
        p->dirty = false;
        p->attached = nullptr;
        p->role = ProxyRole::None;
        p->collider->world_ = nullptr;
    }
    for (BodyProxy* b : impl_->bodies) {
        impl_->RemoveBody(b);
        b->registered = false;
        b->dirty = false;
        b->attached.clear();
        b->solids.clear();
        b->rigidbody->world_ = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Find(const Scene* scene) {
    Engine* engine = scene && scene->engine() ? scene->engine() : Engine::Current();
    PhysicsWorld* world = engine ? engine->GetSystem<PhysicsWorld>() : nullptr;
    if (!world) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            Debug::LogWarning("Physics: no PhysicsWorld system in this engine; colliders, rigid bodies and queries do nothing.");
        }
    }
    return world;
}

void PhysicsWorld::LayerChangedHook(GameObject& object) {
    if (g_hookWorld) {
        g_hookWorld->OnLayerChanged(object);
        if (g_hookWorld->previousLayerHook_) g_hookWorld->previousLayerHook_(object);
    }
}

void PhysicsWorld::OnLayerChanged(GameObject& object) {
    for (const auto& comp : object.components()) {
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == this && c->proxy_) impl_->MarkDirty(c->proxy_.get());
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->world_ == this && rb->proxy_) impl_->MarkDirty(rb->proxy_.get());
    }
}

void PhysicsWorld::OnFixedStep(float dt) {
    Impl& m = *impl_;
    ++m.step;
    m.Flush();
    m.SyncPoses();
    // NoteAwakeBodies finishes before Simulate is entered, so it sees the bodies that were active
    // at the start, not those the step wakes.
    m.Simulate(dt, m.NoteAwakeBodies() > 0);
    if (m.WriteBack()) m.SyncPoses();  // triggers riding on dynamic bodies follow them
    // Contacts come after the second sync so that they match the final poses, and Dispatch comes
    // last because it needs those contacts.
    m.ComputeContacts();
    m.Dispatch();
}

void PhysicsWorld::OnSceneUnload() {
    impl_->events.clear();
}

void PhysicsWorld::SyncTransforms() {
    impl_->Flush();
    impl_->SyncPoses();
}
int PhysicsWorld::simulatedObjectCount() const { return impl_->world.getNumCollisionObjects(); }
int PhysicsWorld::touchingPairCount() const { return static_cast<int>(impl_->pairs.size()); }
std::int64_t PhysicsWorld::stepCount() const { return impl_->step; }

// --- component side --------------------------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    if (!c->proxy_) c->proxy_ = std::make_unique<ColliderProxy>(c, c->transform());
    ColliderProxy* p = c->proxy_.get();
    if (p->registered) return;
    c->world_ = this;
    p->registered = true;
    p->ownIndex = impl_->colliders.size();
    impl_->colliders.push_back(p);
    // The observer ignores changes while movedList is null, so the list is set before observing
    // starts.
    p->movedList = &impl_->movedColliders;
    p->anchor->AddObserver(p);
    impl_->MarkDirty(p);
}

// Takes the proxy out of the world's lists, which hold raw pointers, since ReleaseProxy destroys
// it right afterwards. A second call finds the proxy unregistered and does nothing.
void PhysicsWorld::Unregister(Collider* c) {
    ColliderProxy* p = c->proxy_.get();
    if (!p || !p->registered) return;
    Impl& m = *impl_;
    p->registered = false;
    m.RemoveObject(p);
    SwapRemove(m.colliders, p, &ColliderProxy::ownIndex);
    if (p->dirty) {
        std::erase(m.dirtyColliders, p);
        p->dirty = false;
    }
    p->anchor->RemoveObserver(p);
    p->movedList = nullptr;
    if (p->moved) {
        std::erase(m.movedColliders, p);
        p->moved = false;
    }
    p->needsTest = false;
    if (p->queuedForTest) {
        std::erase(m.toTest, p);
        p->queuedForTest = false;
    }
    if (BodyProxy* b = Impl::BodyOf(p->attached)) {
        // The collider leaves the attached list before RebuildBody runs, and its role is tested
        // before it is cleared below.
        std::erase(b->attached, c);
        // The body must not keep this collider's shape: rebuild it now.
        if (p->role == ProxyRole::Solid && b->registered) m.RebuildBody(b);
    }
    p->attached = nullptr;
    p->role = ProxyRole::None;
    m.ForgetPairs(c);
    c->world_ = nullptr;
}

void PhysicsWorld::MarkDirty(Collider* c) {
    if (c->proxy_) impl_->MarkDirty(c->proxy_.get());
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (!rb->proxy_) rb->proxy_ = std::make_unique<BodyProxy>(rb);
    BodyProxy* b = rb->proxy_.get();
    if (b->registered) return;
    rb->world_ = this;
    b->registered = true;
    b->bodyIndex = impl_->bodies.size();
    impl_->bodies.push_back(b);
    impl_->MarkDirty(b);
    // Colliders below may belong to this body now.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>())
        if (c->world_ == this && c->proxy_) impl_->MarkDirty(c->proxy_.get());
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    BodyProxy* b = rb->proxy_.get();
    if (!b || !b->registered) return;
    Impl& m = *impl_;
    // The component takes over Bullet's velocities before the body is removed, so the motion
    // outlives the registration. A body outside the world leaves the component's values alone.
    if (b->inWorld) {
        rb->velocity_ = FromBt(b->body->getLinearVelocity());
        rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
    b->registered = false;
    m.RemoveBody(b);
    SwapRemove(m.bodies, b, &BodyProxy::bodyIndex);
    if (b->dirty) {
        std::erase(m.dirtyBodies, b);
        b->dirty = false;
    }
    b->needsTest = false;
    // Its colliders become static, or join a body further up.
    for (Collider* c : b->attached) {
        c->proxy_->attached = nullptr;
        // A Solid collider loses its role at once because its shape was part of this body's
        // object. A Follower has an object of its own and keeps its role for now.
        if (c->proxy_->role == ProxyRole::Solid) c->proxy_->role = ProxyRole::None;
        m.MarkDirty(c->proxy_.get());
    }
    b->attached.clear();
    b->solids.clear();
    // Bullet holds the shape by raw pointer, so the body is switched to the empty shape before the
    // compound is destroyed.
    if (b->body) b->body->setCollisionShape(&b->empty);
    b->compound.reset();
    rb->world_ = nullptr;
}

void PhysicsWorld::MarkDirty(Rigidbody* rb) {
    BodyProxy* b = rb->proxy_.get();
    if (!b) return;
    impl_->MarkDirty(b);
    // The attached colliders are marked too, since their role depends on the body: under a dynamic
    // body one can be Solid, under a kinematic one it is a Follower.
    for (Collider* c : b->attached) impl_->MarkDirty(c->proxy_.get());
}

void PhysicsWorld::ReleaseProxy(Collider* c) {
    // Unregister needs the proxy to find its list entries, so it has to come before the reset.
    if (c->world_) c->world_->Unregister(c);
    c->proxy_.reset();
}

void PhysicsWorld::ReleaseProxy(Rigidbody* rb) {
    if (rb->world_) rb->world_->Unregister(rb);
    rb->proxy_.reset();
}

}  // namespace engine
