#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Surfaces closer than this count as touching (Bullet reports points up to 2 cm apart).
constexpr float kContactOffset = 0.001f;
// Hull margins are added around the hull; keep them small so meshes collide where they are drawn.
constexpr float kHullMargin = 0.01f;
constexpr std::uint32_t kMaxContactsPerPair = 4;
constexpr float kFriction = 0.6f;
constexpr float kMinMass = 1e-4f;
constexpr float kMinHalfExtent = 1e-4f;

// Shapes resized in place, so that a growing egg or a resized box costs no allocation.
class BoxShape : public btBoxShape {
public:
    BoxShape() : btBoxShape(btVector3(0.5f, 0.5f, 0.5f)) {}
    void Resize(btVector3 half) {
        half.setMax(btVector3(kMinHalfExtent, kMinHalfExtent, kMinHalfExtent));
        btConvexInternalShape::setMargin(CONVEX_DISTANCE_MARGIN);
        m_implicitShapeDimensions = half - btVector3(getMargin(), getMargin(), getMargin());
        setSafeMargin(half);
    }
};

class CapsuleShape : public btCapsuleShape {
public:
    CapsuleShape() : btCapsuleShape(0.5f, 1.0f) {}
    void Resize(int axis, btScalar radius, btScalar halfHeight) {
        m_upAxis = axis;
        m_collisionMargin = radius;
        m_localScaling.setValue(1, 1, 1);
        m_implicitShapeDimensions.setValue(radius, radius, radius);
        m_implicitShapeDimensions[axis] = halfHeight;
    }
};

// Pairs that Bullet's own step must handle: only those with a contact response, where at least one
// side is dynamic. Triggers and static/kinematic contacts are found by the world's own queries, so
// they never cost the step anything.
struct StepPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!o0->hasContactResponse() || !o1->hasContactResponse()) return false;
        return !o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject();
    }
};

int LayerOf(const Collider* c) { return std::clamp(c->gameObject()->layer(), 0, 31); }

btTransform PoseOf(const Transform* t) { return btTransform(ToBt(t->rotation()), ToBt(t->position())); }

btTransform ColliderPose(const ColliderProxy& p) {
    const Transform* t = p.anchor;
    const Quaternion r = t->rotation();
    return btTransform(ToBt(r), ToBt(t->position() + r * p.desc.center));
}

bool SamePose(const btTransform& a, const btTransform& b) {
    const btScalar eps = 1e-6f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::abs(std::abs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

// Removes p from a list whose entries remember their index in the member `index`.
template <class T>
void SwapRemove(std::vector<T*>& list, T* p, std::size_t T::*index) {
    T* last = list.back();
    list[p->*index] = last;
    last->*index = p->*index;
    list.pop_back();
    p->*index = SIZE_MAX;
}

bool LayersCollide(int a, int b) { return (Physics::GetLayerCollisionMask(a) & (1 << b)) != 0; }

}  // namespace

// ---------------------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
    struct Found {
        Collider* a;
        Collider* b;
        std::uint64_t ka, kb;
        std::uint32_t first, count;
        std::uint32_t order;
    };
    struct Pair {
        Collider* a;
        Collider* b;
        std::uint64_t ka, kb;
        bool trigger;
        std::uint32_t first, count;
    };
    enum class EventKind : std::uint8_t { Enter, Stay, Exit };
    struct Event {
        Collider* a;
        Collider* b;
        EventKind kind;
        bool trigger;
        bool cancelled;
        std::uint32_t first, count;
    };
    enum class QueryMode { Contacts, Overlap };

    explicit Impl(PhysicsWorld* owner) : self(owner) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&stepFilter);
        world.setForceUpdateAllAabbs(false);
        world.setGravity(ToBt(Physics::gravity()));
        settingsVersion = Physics::settingsVersion();
        stack.reserve(256);
        found.reserve(64);
        foundContacts.reserve(256);
        pairs.reserve(64);
        newPairs.reserve(64);
        pairContacts.reserve(256);
        newContacts.reserve(256);
        events.reserve(64);
        flipped.reserve(kMaxContactsPerPair);
        rayHits.reserve(32);
    }

    PhysicsWorld* self;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    StepPairFilter stepFilter;
    btNodeStack stack;

    std::vector<ColliderProxy*> colliders;  // registered
    std::vector<BodyProxy*> bodies;         // registered
    // Registered colliders whose transform changed, and those whose contacts need a query: a step
    // walks these, never the whole field.
    std::vector<ColliderProxy*> movedColliders, processingMoved;
    std::vector<ColliderProxy*> toTest;
    std::vector<ColliderProxy*> dirtyColliders, processingColliders;
    std::vector<BodyProxy*> dirtyBodies, processingBodies;
    unsigned settingsVersion = 0;
    std::int64_t step = 0;
    bool simulatedLastStep = false;

    // Contacts of this step and the touching pairs, both sorted by collider id.
    std::vector<Found> found;
    std::vector<ContactPoint> foundContacts;
    std::vector<Pair> pairs, newPairs;
    std::vector<ContactPoint> pairContacts, newContacts;
    std::vector<Event> events;
    std::vector<ContactPoint> flipped;

    // Query scratch.
    QueryMode mode = QueryMode::Contacts;
    int overlapMask = 0;
    bool overlapTriggers = true;
    std::vector<Collider*> overlapOut;
    std::vector<RaycastHit> rayHits;

    // --- registration -------------------------------------------------------------------------

    void NeedTest(ColliderProxy* p) {
        p->needsTest = true;
        if (p->queuedForTest) return;
        p->queuedForTest = true;
        toTest.push_back(p);
    }

    void MarkDirty(ColliderProxy* p) {
        if (!p->registered || p->dirty) return;
        p->dirty = true;
        dirtyColliders.push_back(p);
    }
    void MarkDirty(BodyProxy* b) {
        if (!b->registered || b->dirty) return;
        b->dirty = true;
        dirtyBodies.push_back(b);
    }

    static BodyProxy* BodyOf(Rigidbody* rb) { return rb ? rb->proxy_ : nullptr; }

    Rigidbody* FindBody(const Collider* c) const {
        for (const Transform* t = c->transform(); t; t = t->parent()) {
            for (const auto& comp : t->gameObject()->components()) {
                auto* rb = dynamic_cast<Rigidbody*>(comp.get());
                if (rb && rb->IsAlive() && rb->world_ == self && rb->proxy_ && rb->proxy_->registered) return rb;
            }
        }
        return nullptr;
    }

    void RemoveObject(ColliderProxy* p) {
        if (!p->inWorld) return;
        if (p->objectIsBody)
            world.removeRigidBody(static_cast<btRigidBody*>(p->object.get()));
        else
            world.removeCollisionObject(p->object.get());
        p->inWorld = false;
    }

    void RemoveBody(BodyProxy* b) {
        if (!b->inWorld) return;
        world.removeRigidBody(b->body.get());
        b->inWorld = false;
    }

    // Builds or resizes the Bullet shape; returns false when the shape object was replaced.
    bool UpdateShape(ColliderProxy* p, const ColliderShape& d) {
        p->desc = d;
        p->shapeType = d.type;
        bool kept = true;
        switch (d.type) {
            case ColliderShape::Type::None: return true;
            case ColliderShape::Type::Box: {
                if (!dynamic_cast<BoxShape*>(p->shape.get())) {
                    p->shape = std::make_unique<BoxShape>();
                    kept = false;
                }
                static_cast<BoxShape*>(p->shape.get())->Resize(ToBt(d.halfExtents));
                break;
            }
            case ColliderShape::Type::Sphere: {
                if (!dynamic_cast<btSphereShape*>(p->shape.get())) {
                    p->shape = std::make_unique<btSphereShape>(d.radius);
                    kept = false;
                }
                static_cast<btSphereShape*>(p->shape.get())->setUnscaledRadius(d.radius);
                break;
            }
            case ColliderShape::Type::Capsule: {
                if (!dynamic_cast<CapsuleShape*>(p->shape.get())) {
                    p->shape = std::make_unique<CapsuleShape>();
                    kept = false;
                }
                static_cast<CapsuleShape*>(p->shape.get())->Resize(d.axis, d.radius, d.halfHeight);
                break;
            }
            case ColliderShape::Type::ConvexHull: {
                auto* hull = dynamic_cast<btConvexHullShape*>(p->shape.get());
                if (!hull || p->hullVersion != d.pointsVersion) {
                    auto fresh = std::make_unique<btConvexHullShape>();
                    for (const Vector3& v : *d.points) fresh->addPoint(ToBt(v), false);
                    fresh->recalcLocalAabb();
                    if (d.points->size() > 4) {
                        fresh->optimizeConvexHull();
                        if (fresh->getNumPoints() == 0)
                            for (const Vector3& v : *d.points) fresh->addPoint(ToBt(v), false);
                        fresh->recalcLocalAabb();
                    }
                    fresh->setMargin(kHullMargin);
                    hull = fresh.get();
                    p->shape = std::move(fresh);
                    p->hullVersion = d.pointsVersion;
                    kept = false;
                }
                const btVector3 s = ToBt(glm::abs(d.pointScale));
                if (!(hull->getLocalScaling() == s)) hull->setLocalScaling(s);
                break;
            }
        }
        p->shape->setUserPointer(p->collider);
        return kept;
    }

    void ResolveCollider(ColliderProxy* p) {
        p->dirty = false;
        if (!p->registered) return;
        Collider* c = p->collider;
        Transform* t = c->transform();

        // A body must not hold this collider's shape while it changes: it is rebuilt in this flush.
        if (p->role == ProxyRole::Solid)
            if (BodyProxy* b = BodyOf(p->attached)) {
                RemoveBody(b);
                MarkDirty(b);
            }
        Rigidbody* rb = FindBody(c);
        if (rb != p->attached) {
            if (BodyProxy* old = BodyOf(p->attached)) {
                std::erase(old->attached, c);
                MarkDirty(old);
            }
            p->attached = rb;
            if (BodyProxy* now = BodyOf(rb)) now->attached.push_back(c);
        }
        p->anchorParent = t->parent();
        p->anchorVersion = t->version();
        p->scale = t->lossyScale();
        UpdateShape(p, c->DescribeShape(p->scale));
        const bool hasShape = p->shapeType != ColliderShape::Type::None;

        ProxyRole role = ProxyRole::None;
        if (hasShape) role = !rb ? ProxyRole::Static : (rb->isKinematic() || c->isTrigger()) ? ProxyRole::Follower : ProxyRole::Solid;
        const int layer = LayerOf(c);
        const int group = 1 << layer;
        const int mask = Physics::GetLayerCollisionMask(layer);
        const bool wasSolid = p->role == ProxyRole::Solid;
        NeedTest(p);

        if (role == ProxyRole::Static || role == ProxyRole::Follower) {
            const bool wantBody = role == ProxyRole::Follower;
            const int flags = (wantBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT) |
                              (c->isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
            const bool same = p->inWorld && p->role == role && p->group == group && p->mask == mask &&
                              p->object->getCollisionShape() == p->shape.get() &&
                              p->object->getCollisionFlags() == flags;
            if (same) {
                p->object->setWorldTransform(ColliderPose(*p));
                world.updateSingleAabb(p->object.get());
            } else {
                RemoveObject(p);
                if (!p->object || p->objectIsBody != wantBody) {
                    if (wantBody) {
                        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, p->shape.get());
                        p->object = std::make_unique<btRigidBody>(info);
                    } else {
                        p->object = std::make_unique<btCollisionObject>();
                    }
                    p->objectIsBody = wantBody;
                    p->object->setUserPointer(p);
                    p->object->setUserIndex(kColliderObjectTag);
                    p->object->setFriction(kFriction);
                }
                p->object->setCollisionShape(p->shape.get());
                p->object->setCollisionFlags(flags);
                const btTransform pose = ColliderPose(*p);
                p->object->setWorldTransform(pose);
                p->object->setInterpolationWorldTransform(pose);
                if (wantBody) {
                    auto* body = static_cast<btRigidBody*>(p->object.get());
                    body->setLinearVelocity(btVector3(0, 0, 0));
                    body->setAngularVelocity(btVector3(0, 0, 0));
                    world.addRigidBody(body, group, mask);
                    body->forceActivationState(DISABLE_DEACTIVATION);
                } else {
                    world.addCollisionObject(p->object.get(), group, mask);
                    // Static objects sleep: the step neither refits their bounds nor pairs them.
                    p->object->forceActivationState(ISLAND_SLEEPING);
                }
                p->inWorld = true;
            }
        } else {
            RemoveObject(p);
        }
        p->role = role;
        p->group = group;
        p->mask = mask;
        if (rb && !rb->isKinematic() && (role == ProxyRole::Solid || wasSolid)) MarkDirty(BodyOf(rb));
    }

    btTransform LocalToBody(const ColliderProxy& p, const Transform* bodyTransform) const {
        return PoseOf(bodyTransform).inverse() * ColliderPose(p);
    }

    void RebuildBody(BodyProxy* b) {
        b->dirty = false;
        if (!b->registered) return;
        Rigidbody* rb = b->rigidbody;
        btVector3 linear = ToBt(rb->velocity_), angular = ToBt(rb->angularVelocity_);
        if (b->inWorld) {
            linear = b->body->getLinearVelocity();
            angular = b->body->getAngularVelocity();
        }
        RemoveBody(b);
        b->solids.clear();
        if (rb->isKinematic()) {
            b->compound.reset();
            return;
        }
        for (Collider* c : b->attached) {
            ColliderProxy* cp = c->proxy_;
            if (cp && cp->registered && cp->role == ProxyRole::Solid) b->solids.push_back(c);
        }
        if (!b->body) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &b->empty);
            b->body = std::make_unique<btRigidBody>(info);
            b->body->setUserPointer(b);
            b->body->setUserIndex(kBodyObjectTag);
        }
        const Transform* t = rb->transform();
        btCollisionShape* shape = &b->empty;
        std::unique_ptr<btCompoundShape> compound;
        b->offset.setIdentity();
        int group = 0, mask = 0;
        if (b->solids.size() == 1) {
            ColliderProxy* cp = b->solids.front()->proxy_;
            cp->localToBody = LocalToBody(*cp, t);
            b->offset = cp->localToBody;
            shape = cp->shape.get();
        } else if (b->solids.size() > 1) {
            compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b->solids.size()));
            for (Collider* c : b->solids) {
                ColliderProxy* cp = c->proxy_;
                cp->localToBody = LocalToBody(*cp, t);
                compound->addChildShape(cp->localToBody, cp->shape.get());
            }
            shape = compound.get();
        }
        for (Collider* c : b->solids) {
            group |= c->proxy_->group;
            mask |= c->proxy_->mask;
        }
        btRigidBody* body = b->body.get();
        body->setCollisionShape(shape);
        b->compound = std::move(compound);

        const float mass = std::max(rb->mass_, kMinMass);
        btVector3 inertia(mass, mass, mass);
        if (shape != &b->empty) shape->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
        body->updateInertiaTensor();
        body->setCollisionFlags(0);
        body->setFlags(rb->useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
        body->setFriction(kFriction);
        body->setSleepingThresholds(0.2f, 0.25f);
        const btTransform pose = PoseOf(t) * b->offset;
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        world.addRigidBody(body, group, mask);
        body->setGravity(rb->useGravity_ ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
        body->setLinearVelocity(linear);
        body->setAngularVelocity(angular);
        body->setInterpolationLinearVelocity(linear);
        body->setInterpolationAngularVelocity(angular);
        rb->ApplyDamping();
        body->activate(true);
        b->inWorld = true;
        b->anchorVersion = t->version();
        b->needsTest = true;
    }

    void ApplySettings() {
        settingsVersion = Physics::settingsVersion();
        const btVector3 g = ToBt(Physics::gravity());
        world.setGravity(g);
        for (ColliderProxy* p : colliders) MarkDirty(p);
        for (BodyProxy* b : bodies) MarkDirty(b);
    }

    void Flush() {
        if (settingsVersion != Physics::settingsVersion()) ApplySettings();
        while (!dirtyColliders.empty() || !dirtyBodies.empty()) {
            processingColliders.swap(dirtyColliders);
            for (ColliderProxy* p : processingColliders) ResolveCollider(p);
            processingColliders.clear();
            processingBodies.swap(dirtyBodies);
            for (BodyProxy* b : processingBodies) RebuildBody(b);
            processingBodies.clear();
        }
    }

    // Game code's transform changes reach Bullet: moved static and kinematic colliders, teleported
    // dynamic bodies, and scale changes.
    void SyncPoses() {
        processingMoved.swap(movedColliders);
        std::sort(processingMoved.begin(), processingMoved.end(),
                  [](const ColliderProxy* a, const ColliderProxy* b) { return a->ownIndex < b->ownIndex; });
        for (ColliderProxy* p : processingMoved) {
            p->moved = false;
            const Transform* t = p->anchor;
            if (t->version() == p->anchorVersion) continue;
            p->anchorVersion = t->version();
            if (p->dirty) continue;  // the flush below rebuilds it from scratch
            if (t->parent() != p->anchorParent) {
                MarkDirty(p);  // may belong to another body now
                continue;
            }
            const Vector3 scale = t->lossyScale();
            if (scale != p->scale) {
                p->scale = scale;
                const ColliderShape d = p->collider->DescribeShape(scale);
                const bool hadShape = p->shapeType != ColliderShape::Type::None;
                if ((d.type != ColliderShape::Type::None) != hadShape || p->role == ProxyRole::Solid) {
                    MarkDirty(p);
                    continue;
                }
                if (!hadShape) continue;
                if (!UpdateShape(p, d)) {
                    MarkDirty(p);  // a new hull: the object needs the new shape
                    continue;
                }
            }
            switch (p->role) {
                case ProxyRole::Static:
                case ProxyRole::Follower:
                    p->object->setWorldTransform(ColliderPose(*p));
                    world.updateSingleAabb(p->object.get());
                    NeedTest(p);
                    break;
                case ProxyRole::Solid: {
                    BodyProxy* b = BodyOf(p->attached);
                    if (!b || !b->inWorld) break;
                    const btTransform local = LocalToBody(*p, p->attached->transform());
                    if (!SamePose(local, p->localToBody)) MarkDirty(b);
                    break;
                }
                case ProxyRole::None: break;
            }
        }
        processingMoved.clear();
        for (BodyProxy* b : bodies) {
            if (!b->inWorld) continue;
            const Transform* t = b->rigidbody->transform();
            if (t->version() == b->anchorVersion) continue;
            b->anchorVersion = t->version();
            const btTransform pose = PoseOf(t) * b->offset;
            btRigidBody* body = b->body.get();
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            body->activate(true);
            world.updateSingleAabb(body);
            b->needsTest = true;
        }
        if (!dirtyColliders.empty() || !dirtyBodies.empty()) Flush();
    }

    // Returns how many dynamic bodies are awake.
    int NoteAwakeBodies() {
        int awake = 0;
        for (BodyProxy* b : bodies) {
            b->awake = b->inWorld && b->body->isActive();
            awake += b->awake;
        }
        return awake;
    }

    // The solver step, when there is something for it to move. Without an awake dynamic body it
    // would only walk every object to refit bounds and update islands, which the world's own sync
    // already covers; the broadphase still gets its upkeep.
    void Simulate(float dt, bool anyAwake) {
        if (anyAwake) {
            if (!simulatedLastStep) {
                // Kinematic bodies take their velocity from the last simulated pose: start afresh.
                for (ColliderProxy* p : colliders)
                    if (p->role == ProxyRole::Follower) p->object->setInterpolationWorldTransform(p->object->getWorldTransform());
            }
            world.stepSimulation(dt, 0, dt);
        } else {
            broadphase.calculateOverlappingPairs(&dispatcher);
            world.clearForces();
        }
        simulatedLastStep = anyAwake;
    }

    // Bodies that moved in the step (including one that fell asleep in it) write their pose back.
    // Returns whether any did.
    bool WriteBack() {
        bool any = false;
        for (BodyProxy* b : bodies) {
            if (!b->inWorld) continue;
            btRigidBody* body = b->body.get();
            if (!b->awake && !body->isActive()) continue;
            const btTransform pose = body->getWorldTransform() * b->offset.inverse();
            Transform* t = b->rigidbody->transform();
            t->SetPositionAndRotation(FromBt(pose.getOrigin()), glm::normalize(FromBt(pose.getRotation())));
            b->anchorVersion = t->version();
            world.updateSingleAabb(body);
            b->needsTest = true;
            any = true;
        }
        return any;
    }

    // --- contacts -----------------------------------------------------------------------------

    static Collider* ColliderOfShape(const btCollisionShape* s) { return static_cast<Collider*>(s->getUserPointer()); }

    static Rigidbody* RigidbodyOfObject(const btCollisionObject* o) {
        if (o->getUserIndex() == kBodyObjectTag) return static_cast<const BodyProxy*>(o->getUserPointer())->rigidbody;
        if (o->getUserIndex() == kColliderObjectTag) return static_cast<const ColliderProxy*>(o->getUserPointer())->attached;
        return nullptr;
    }

    struct ContactCollector : btManifoldResult {
        ContactCollector(Impl& impl, const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                         const btCollisionObject* mine)
            : btManifoldResult(w0, w1), impl(impl), mine(mine) {}
        void addContactPoint(const btVector3& normalOnBInWorld, const btVector3& pointInWorld, btScalar depth) override {
            if (depth > kContactOffset) return;
            // As in Bullet's own contact test: A is the manifold's first body, the normal points from B to A.
            const bool swapped = m_manifoldPtr && m_manifoldPtr->getBody0() != m_body0Wrap->getCollisionObject();
            const btCollisionObjectWrapper* wa = swapped ? m_body1Wrap : m_body0Wrap;
            const btCollisionObjectWrapper* wb = swapped ? m_body0Wrap : m_body1Wrap;
            const bool mineIsA = wa->getCollisionObject() == mine;
            Collider* me = ColliderOfShape((mineIsA ? wa : wb)->getCollisionShape());
            Collider* other = ColliderOfShape((mineIsA ? wb : wa)->getCollisionShape());
            const btVector3 normal = mineIsA ? normalOnBInWorld : -normalOnBInWorld;
            const btVector3 point = pointInWorld + normalOnBInWorld * (depth * 0.5f);
            impl.AddContact(me, other, FromBt(point), FromBt(normal), depth);
        }
        Impl& impl;
        const btCollisionObject* mine;
    };

    struct LeafVisitor : btDbvt::ICollide {
        LeafVisitor(Impl& impl, btCollisionObject* obj) : impl(impl), obj(obj) {}
        void Process(const btDbvtNode* leaf) override {
            impl.Narrow(obj, static_cast<btBroadphaseProxy*>(leaf->data));
        }
        Impl& impl;
        btCollisionObject* obj;
    };

    void Query(btCollisionObject* obj) {
        btVector3 mn, mx;
        obj->getCollisionShape()->getAabb(obj->getWorldTransform(), mn, mx);
        const btDbvtVolume volume = btDbvtVolume::FromMM(mn, mx);
        LeafVisitor visitor(*this, obj);
        for (btDbvt& set : broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, volume, stack, visitor);
    }

    void Narrow(btCollisionObject* obj, btBroadphaseProxy* proxy) {
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (other == obj) return;
        if (mode == QueryMode::Contacts) {
            const btBroadphaseProxy* mine = obj->getBroadphaseHandle();
            if (!(mine->m_collisionFilterGroup & proxy->m_collisionFilterMask) ||
                !(proxy->m_collisionFilterGroup & mine->m_collisionFilterMask))
                return;
            Rigidbody* ra = RigidbodyOfObject(obj);
            Rigidbody* rb = RigidbodyOfObject(other);
            if (ra == rb) return;  // two static colliders never report, nor two parts of one body
        } else {
            if (!(proxy->m_collisionFilterGroup & overlapMask)) return;
            if (!overlapTriggers && !other->hasContactResponse()) return;
        }
        // Triggers and overlap queries only ask whether two shapes touch: GJK answers that without
        // the penetration depth and contact points that the full algorithm works out.
        if (mode == QueryMode::Overlap || !obj->hasContactResponse() || !other->hasContactResponse()) {
            const int touching = ConvexTouching(obj, other);
            if (touching >= 0) {
                if (touching) AddContact(ColliderOfShape(obj->getCollisionShape()), ColliderOfShape(other->getCollisionShape()),
                                         Vector3(0.0f), Vector3(0.0f), 0.0f, false);
                return;
            }
        }
        btCollisionObjectWrapper w0(nullptr, obj->getCollisionShape(), obj, obj->getWorldTransform(), -1, -1);
        btCollisionObjectWrapper w1(nullptr, other->getCollisionShape(), other, other->getWorldTransform(), -1, -1);
        btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (!algorithm) return;
        ContactCollector result(*this, &w0, &w1, obj);
        algorithm->processCollision(&w0, &w1, world.getDispatchInfo(), &result);
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
    }

    // 1 when two convex objects touch, 0 when they are apart, -1 when this test cannot tell (a
    // compound shape, or GJK failed) and the full algorithm must decide.
    static int ConvexTouching(const btCollisionObject* a, const btCollisionObject* b) {
        const btCollisionShape* sa = a->getCollisionShape();
        const btCollisionShape* sb = b->getCollisionShape();
        if (!sa->isConvex() || !sb->isConvex()) return -1;
        const auto* ca = static_cast<const btConvexShape*>(sa);
        const auto* cb = static_cast<const btConvexShape*>(sb);
        const btTransform& ta = a->getWorldTransform();
        const btTransform& tb = b->getWorldTransform();
        btGjkEpaSolver2::sResults res;
        if (btGjkEpaSolver2::Distance(ca, ta, cb, tb, tb.getOrigin() - ta.getOrigin(), res))
            return res.distance - (ca->getMargin() + cb->getMargin()) <= kContactOffset ? 1 : 0;
        return res.status == btGjkEpaSolver2::sResults::Penetrating ? 1 : -1;
    }

    void AddContact(Collider* me, Collider* other, const Vector3& point, const Vector3& normal, float depth,
                    bool withPoint = true) {
        if (mode == QueryMode::Overlap) {
            if (!other || !(overlapMask & (1 << LayerOf(other)))) return;
            if (!overlapTriggers && other->isTrigger()) return;
            if (std::find(overlapOut.begin(), overlapOut.end(), other) == overlapOut.end()) overlapOut.push_back(other);
            return;
        }
        if (!me || !other || me == other) return;
        // A body's group and mask are those of all its colliders: filter each collider pair again.
        if (!LayersCollide(LayerOf(me), LayerOf(other))) return;
        const std::uint64_t km = me->GetInstanceID(), ko = other->GetInstanceID();
        const bool meFirst = km < ko;
        Collider* a = meFirst ? me : other;
        Collider* b = meFirst ? other : me;
        if (found.empty() || found.back().a != a || found.back().b != b) {
            found.push_back({a, b, meFirst ? km : ko, meFirst ? ko : km, static_cast<std::uint32_t>(foundContacts.size()), 0,
                             static_cast<std::uint32_t>(found.size())});
        }
        Found& f = found.back();
        if (!withPoint || f.count >= kMaxContactsPerPair) return;
        foundContacts.push_back({point, meFirst ? normal : -normal, depth, a, b});
        ++f.count;
    }

    static bool KeyLess(std::uint64_t a0, std::uint64_t b0, std::uint64_t a1, std::uint64_t b1) {
        return a0 != a1 ? a0 < a1 : b0 < b1;
    }

    void ComputeContacts() {
        mode = QueryMode::Contacts;
        found.clear();
        foundContacts.clear();
        // In registration order, as a walk over every collider would meet them.
        std::sort(toTest.begin(), toTest.end(), [](const ColliderProxy* a, const ColliderProxy* b) { return a->ownIndex < b->ownIndex; });
        for (ColliderProxy* p : toTest) {
            p->queuedForTest = false;
            if (!p->needsTest) continue;
            p->needsTest = false;
            p->testedStep = step;
            if (p->role == ProxyRole::Solid) {
                if (BodyProxy* b = BodyOf(p->attached)) b->needsTest = true;
            } else if (p->inWorld) {
                Query(p->object.get());
            }
        }
        for (BodyProxy* b : bodies) {
            if (!b->needsTest) continue;
            b->needsTest = false;
            if (!b->inWorld) continue;
            b->testedStep = step;
            for (Collider* c : b->solids) c->proxy_->testedStep = step;
            if (!b->solids.empty()) Query(b->body.get());
        }
        toTest.clear();
        std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
            if (x.ka != y.ka || x.kb != y.kb) return KeyLess(x.ka, x.kb, y.ka, y.kb);
            return x.order < y.order;
        });
        MergePairs();
    }

    static bool IsTriggerPair(const Collider* a, const Collider* b) { return a->isTrigger() || b->isTrigger(); }

    void AddEvent(Collider* a, Collider* b, EventKind kind, bool trigger, std::uint32_t first, std::uint32_t count) {
        events.push_back({a, b, kind, trigger, false, first, count});
    }

    void KeepPair(Collider* a, Collider* b, std::uint64_t ka, std::uint64_t kb, bool trigger,
                  const ContactPoint* contacts, std::uint32_t count) {
        const auto first = static_cast<std::uint32_t>(newContacts.size());
        newContacts.insert(newContacts.end(), contacts, contacts + count);
        newPairs.push_back({a, b, ka, kb, trigger, first, count});
    }

    void MergePairs() {
        newPairs.clear();
        newContacts.clear();
        events.clear();
        std::size_t i = 0, j = 0;
        while (i < pairs.size() || j < found.size()) {
            // Later finds of a pair that another query found first add nothing.
            if (j < found.size() && j > 0 && found[j].ka == found[j - 1].ka && found[j].kb == found[j - 1].kb) {
                ++j;
                continue;
            }
            const bool haveOld = i < pairs.size();
            const bool haveNew = j < found.size();
            const bool oldFirst = haveOld && (!haveNew || KeyLess(pairs[i].ka, pairs[i].kb, found[j].ka, found[j].kb));
            const bool newFirst = haveNew && (!haveOld || KeyLess(found[j].ka, found[j].kb, pairs[i].ka, pairs[i].kb));
            if (oldFirst) {
                const Pair& p = pairs[i++];
                if (p.a->proxy_->testedStep == step || p.b->proxy_->testedStep == step) {
                    AddEvent(p.a, p.b, EventKind::Exit, p.trigger, 0, 0);
                } else {
                    KeepPair(p.a, p.b, p.ka, p.kb, p.trigger, pairContacts.data() + p.first, p.count);
                    const Pair& kept = newPairs.back();
                    AddEvent(p.a, p.b, EventKind::Stay, p.trigger, kept.first, kept.count);
                }
            } else if (newFirst) {
                const Found& f = found[j++];
                const bool trigger = IsTriggerPair(f.a, f.b);
                KeepPair(f.a, f.b, f.ka, f.kb, trigger, foundContacts.data() + f.first, f.count);
                const Pair& kept = newPairs.back();
                AddEvent(f.a, f.b, EventKind::Enter, trigger, kept.first, kept.count);
            } else {
                const Pair& p = pairs[i++];
                const Found& f = found[j++];
                const bool trigger = IsTriggerPair(f.a, f.b);
                KeepPair(f.a, f.b, f.ka, f.kb, trigger, foundContacts.data() + f.first, f.count);
                const Pair& kept = newPairs.back();
                if (p.trigger != trigger) {
                    AddEvent(p.a, p.b, EventKind::Exit, p.trigger, 0, 0);
                    AddEvent(f.a, f.b, EventKind::Enter, trigger, kept.first, kept.count);
                } else {
                    AddEvent(f.a, f.b, EventKind::Stay, trigger, kept.first, kept.count);
                }
            }
        }
        pairs.swap(newPairs);
        pairContacts.swap(newContacts);
    }

    // Forgets a collider's pairs without exit callbacks, and drops its pending callbacks.
    void ForgetPairs(const Collider* c) {
        std::erase_if(pairs, [c](const Pair& p) { return p.a == c || p.b == c; });
        for (Event& e : events)
            if (e.a == c || e.b == c) e.cancelled = true;
    }

    // --- callbacks ----------------------------------------------------------------------------

    static void Deliver(Component* comp, const Event& e, Collider& other, const Collision& collision) {
        if (e.trigger) {
            switch (e.kind) {
                case EventKind::Enter: comp->OnTriggerEnter(other); break;
                case EventKind::Stay: comp->OnTriggerStay(other); break;
                case EventKind::Exit: comp->OnTriggerExit(other); break;
            }
        } else {
            switch (e.kind) {
                case EventKind::Enter: comp->OnCollisionEnter(collision); break;
                case EventKind::Stay: comp->OnCollisionStay(collision); break;
                case EventKind::Exit: comp->OnCollisionExit(collision); break;
            }
        }
    }

    void DeliverTo(GameObject* go, const Event& e, Collider& other, const Collision& collision) {
        const auto& comps = go->components();
        for (std::size_t k = 0; k < comps.size(); ++k) {
            if (e.cancelled) return;
            Component* comp = comps[k].get();
            if (!comp->IsAlive() || !comp->isActiveAndEnabled()) continue;
            Guarded([&] { Deliver(comp, e, other, collision); });
        }
    }

    void DispatchSide(std::size_t index, Collider* self, Collider* other, bool flip) {
        const Event& e = events[index];
        Rigidbody* selfBody = self->proxy_->attached;
        Rigidbody* otherBody = other->proxy_->attached;
        Collision collision;
        if (!e.trigger) {
            collision.collider = other;
            collision.gameObject = other->gameObject();
            collision.rigidbody = otherBody;
            collision.transform = otherBody ? otherBody->transform() : other->transform();
            const ContactPoint* begin = pairContacts.data() + e.first;
            if (!flip) {
                collision.contacts = std::span<const ContactPoint>(begin, e.count);
            } else {
                flipped.clear();
                for (std::uint32_t k = 0; k < e.count; ++k)
                    flipped.push_back({begin[k].point, -begin[k].normal, begin[k].separation, self, other});
                collision.contacts = std::span<const ContactPoint>(flipped.data(), flipped.size());
            }
        }
        GameObject* go = self->gameObject();
        DeliverTo(go, events[index], *other, collision);
        if (selfBody && selfBody->gameObject() != go && !events[index].cancelled)
            DeliverTo(selfBody->gameObject(), events[index], *other, collision);
    }

    void Dispatch() {
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (events[i].cancelled) continue;
            DispatchSide(i, events[i].a, events[i].b, false);
            if (events[i].cancelled) continue;
            DispatchSide(i, events[i].b, events[i].a, true);
        }
    }

    // --- queries ------------------------------------------------------------------------------

    struct RayCollector : btCollisionWorld::RayResultCallback {
        RayCollector(const btVector3& from, const btVector3& to, float length, int mask, bool triggers, bool all,
                     std::vector<RaycastHit>* out)
            : from(from), to(to), length(length), mask(mask), triggers(triggers), all(all), out(out) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!(proxy->m_collisionFilterGroup & mask)) return false;
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return triggers || o->hasContactResponse();
        }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const btCollisionObject* o = r.m_collisionObject;
            const btCollisionShape* shape = o->getCollisionShape();
            if (shape->isCompound() && r.m_localShapeInfo) {
                const auto* compound = static_cast<const btCompoundShape*>(shape);
                const int child = r.m_localShapeInfo->m_triangleIndex;
                if (child >= 0 && child < compound->getNumChildShapes()) shape = compound->getChildShape(child);
            }
            Collider* c = ColliderOfShape(shape);
            if (!c) return m_closestHitFraction;
            if (!(mask & (1 << LayerOf(c)))) return m_closestHitFraction;
            if (!triggers && c->isTrigger()) return m_closestHitFraction;
            const btScalar f = r.m_hitFraction;
            if (!all && f >= m_closestHitFraction) return m_closestHitFraction;
            RaycastHit hit;
            hit.point = FromBt(from.lerp(to, f));
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            hit.normal = FromBt(n.length2() > 0 ? n.normalized() : n);
            hit.distance = f * length;
            hit.collider = c;
            hit.rigidbody = c->proxy_->attached;
            hit.transform = hit.rigidbody ? hit.rigidbody->transform() : c->transform();
            if (all) {
                out->push_back(hit);
                return m_closestHitFraction;
            }
            best = hit;
            m_collisionObject = o;
            m_closestHitFraction = f;
            return f;
        }

        btVector3 from, to;
        float length;
        int mask;
        bool triggers, all;
        std::vector<RaycastHit>* out;
        RaycastHit best;
    };

    // The part of the ray inside the world's bounds, so that an unlimited ray stays finite.
    bool RayLength(const Ray& ray, float maxDistance, float& length) {
        if (!(maxDistance > 0.0f) || colliders.empty()) return false;
        btVector3 mn, mx;
        broadphase.getBroadphaseAabb(mn, mx);
        float tNear = 0.0f, tFar = maxDistance;
        for (int axis = 0; axis < 3; ++axis) {
            const float o = ray.origin[axis], d = ray.direction[axis];
            const float lo = mn[axis], hi = mx[axis];
            if (std::abs(d) < 1e-12f) {
                if (o < lo || o > hi) return false;
                continue;
            }
            float t0 = (lo - o) / d, t1 = (hi - o) / d;
            if (t0 > t1) std::swap(t0, t1);
            tNear = std::max(tNear, t0);
            tFar = std::min(tFar, t1);
            if (tNear > tFar) return false;
        }
        length = std::min(maxDistance, tFar + 0.01f);
        return length > 0.0f;
    }

    void CollectRay(const Ray& ray, float maxDistance, int mask, bool triggers) {
        rayHits.clear();
        float length = 0;
        if (!RayLength(ray, maxDistance, length)) return;
        const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * length);
        RayCollector cb(from, to, length, mask, triggers, true, &rayHits);
        world.rayTest(from, to, cb);
        std::sort(rayHits.begin(), rayHits.end(), [](const RaycastHit& a, const RaycastHit& b) {
            if (a.distance != b.distance) return a.distance < b.distance;
            return a.collider->GetInstanceID() < b.collider->GetInstanceID();
        });
    }

    std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, int mask, bool triggers) {
        overlapOut.clear();
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        probe.setWorldTransform(pose);
        mode = QueryMode::Overlap;
        overlapMask = mask;
        overlapTriggers = triggers;
        Query(&probe);
        mode = QueryMode::Contacts;
        std::vector<Collider*> out(overlapOut.begin(), overlapOut.end());
        std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
        return out;
    }
};

// ---------------------------------------------------------------------------------------------

namespace {
PhysicsWorld* g_hookWorld = nullptr;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(this)) {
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
    if (GameObject::onLayerChanged == &PhysicsWorld::LayerChangedHook) GameObject::onLayerChanged = previousLayerHook_;
    // Whatever is still registered leaves the simulation; the components keep their proxies.
    for (ColliderProxy* p : impl_->colliders) {
        impl_->RemoveObject(p);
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
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == this && c->proxy_) impl_->MarkDirty(c->proxy_);
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->world_ == this && rb->proxy_) impl_->MarkDirty(rb->proxy_);
    }
}

void PhysicsWorld::OnFixedStep(float dt) {
    Impl& m = *impl_;
    ++m.step;
    m.Flush();
    m.SyncPoses();
    m.Simulate(dt, m.NoteAwakeBodies() > 0);
    if (m.WriteBack()) m.SyncPoses();  // triggers riding on dynamic bodies follow them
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

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) {
    SyncTransforms();
    float length = 0;
    if (!impl_->RayLength(ray, maxDistance, length)) return false;
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * length);
    Impl::RayCollector cb(from, to, length, layerMask, hitTriggers, false, nullptr);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit = cb.best;
    return true;
}

int PhysicsWorld::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                                  bool hitTriggers) {
    SyncTransforms();
    impl_->CollectRay(ray, maxDistance, layerMask, hitTriggers);
    const std::size_t n = std::min(results.size(), impl_->rayHits.size());
    std::copy_n(impl_->rayHits.begin(), n, results.begin());
    return static_cast<int>(n);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
    SyncTransforms();
    impl_->CollectRay(ray, maxDistance, layerMask, hitTriggers);
    return impl_->rayHits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers) {
    SyncTransforms();
    if (!(radius > 0.0f)) return {};
    btSphereShape sphere(radius);
    return impl_->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask, hitTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& rotation, int layerMask, bool hitTriggers) {
    SyncTransforms();
    BoxShape box;
    box.Resize(ToBt(glm::abs(halfExtents)));
    return impl_->Overlap(box, btTransform(ToBt(glm::normalize(rotation)), ToBt(center)), layerMask, hitTriggers);
}

int PhysicsWorld::simulatedObjectCount() const { return impl_->world.getNumCollisionObjects(); }
int PhysicsWorld::touchingPairCount() const { return static_cast<int>(impl_->pairs.size()); }
std::int64_t PhysicsWorld::stepCount() const { return impl_->step; }

// --- component side --------------------------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    if (!c->proxy_) c->proxy_ = new ColliderProxy(c, c->transform());
    ColliderProxy* p = c->proxy_;
    if (p->registered) return;
    c->world_ = this;
    p->registered = true;
    p->ownIndex = impl_->colliders.size();
    impl_->colliders.push_back(p);
    p->movedList = &impl_->movedColliders;
    p->anchor->AddObserver(p);
    impl_->MarkDirty(p);
}

void PhysicsWorld::Unregister(Collider* c) {
    ColliderProxy* p = c->proxy_;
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
    if (c->proxy_) impl_->MarkDirty(c->proxy_);
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (!rb->proxy_) rb->proxy_ = new BodyProxy(rb);
    BodyProxy* b = rb->proxy_;
    if (b->registered) return;
    rb->world_ = this;
    b->registered = true;
    b->bodyIndex = impl_->bodies.size();
    impl_->bodies.push_back(b);
    impl_->MarkDirty(b);
    // Colliders below may belong to this body now.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>())
        if (c->world_ == this && c->proxy_) impl_->MarkDirty(c->proxy_);
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    BodyProxy* b = rb->proxy_;
    if (!b || !b->registered) return;
    Impl& m = *impl_;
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
        if (c->proxy_->role == ProxyRole::Solid) c->proxy_->role = ProxyRole::None;
        m.MarkDirty(c->proxy_);
    }
    b->attached.clear();
    b->solids.clear();
    if (b->body) b->body->setCollisionShape(&b->empty);
    b->compound.reset();
    rb->world_ = nullptr;
}

void PhysicsWorld::MarkDirty(Rigidbody* rb) {
    BodyProxy* b = rb->proxy_;
    if (!b) return;
    impl_->MarkDirty(b);
    for (Collider* c : b->attached) impl_->MarkDirty(c->proxy_);
}

void PhysicsWorld::ReleaseProxy(Collider* c) {
    if (c->world_) c->world_->Unregister(c);
    delete c->proxy_;
    c->proxy_ = nullptr;
}

void PhysicsWorld::ReleaseProxy(Rigidbody* rb) {
    if (rb->world_) rb->world_->Unregister(rb);
    delete rb->proxy_;
    rb->proxy_ = nullptr;
}

}  // namespace engine
