/*
 * Keeps Bullet's objects in step with the engine's colliders, rigidbodies and transforms, in both
 * directions. Structural changes mark a proxy dirty, and Flush resolves colliders before it
 * rebuilds bodies, because a body gathers the roles, shapes and layer bits that its colliders were
 * given. SyncPoses takes the cheaper path for transforms that only moved, and falls back to the
 * dirty lists when a parent or the kind of shape changed. Around a step, NoteAwakeBodies comes
 * before Simulate and WriteBack after it. The transform version kept in anchorVersion tells which
 * moves have been dealt with.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// Hull margins are added around the hull; keep them small so meshes collide where they are drawn.
constexpr float kHullMargin = 0.01f;
constexpr float kFriction = 0.6f;
constexpr float kMinMass = 1e-4f;

btTransform PoseOf(const Transform* t) { return btTransform(ToBt(t->rotation()), ToBt(t->position())); }

// The centre is rotated but not scaled here, as the scale has already gone into DescribeShape.
// With the anchor at (1, 0, 0) turned 90 degrees about z, a centre of (2, 0, 0) puts the shape at
// (1, 2, 0).
btTransform ColliderPose(const ColliderProxy& p) {
    const Transform* t = p.anchor;
    const Quaternion r = t->rotation();
    return btTransform(ToBt(r), ToBt(t->position() + r * p.desc.center));
}

// Equal within rounding, since a local pose worked out again from world poses rarely comes back
// bit for bit. A quaternion and its negative are the same rotation, hence the absolute value of
// the dot product.
bool SamePose(const btTransform& a, const btTransform& b) {
    const btScalar eps = 1e-6f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::abs(std::abs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

}  // namespace

// The nearest usable body wins, starting with the collider's own object and going up through the
// parents. Bodies that are dead, unregistered or of another world are passed over; null makes the
// collider static.
Rigidbody* PhysicsWorld::Impl::FindBody(const Collider* c) const {
    for (const Transform* t = c->transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject()->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->IsAlive() && rb->world_ == self && rb->proxy_ && rb->proxy_->registered) return rb;
        }
    }
    return nullptr;
}

// Bullet keeps rigid bodies in lists of their own, so the call must match how the object was
// added. Doing nothing when it is out of the world lets callers remove without asking first.
void PhysicsWorld::Impl::RemoveObject(ColliderProxy* p) {
    if (!p->inWorld) return;
    if (p->objectIsBody)
        world.removeRigidBody(static_cast<btRigidBody*>(p->object.get()));
    else
        world.removeCollisionObject(p->object.get());
    p->inWorld = false;
}

void PhysicsWorld::Impl::RemoveBody(BodyProxy* b) {
    if (!b->inWorld) return;
    world.removeRigidBody(b->body.get());
    b->inWorld = false;
}


// Builds or resizes the Bullet shape; returns false when the shape object was replaced.
bool PhysicsWorld::Impl::UpdateShape(ColliderProxy* p, const ColliderShape& d) {
    p->desc = d;
    p->shapeType = d.type;
    bool kept = true;
    switch (d.type) {
        // The former shape object stays in place; shapeType is what tells that there is none to
        // use.
        case ColliderShape::Type::None: return true;
        case ColliderShape::Type::Box: {
            // Bullet's object holds a bare pointer to the shape, so resizing in place keeps that
            // pointer good and spares adding the object again.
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
            // Points are costly to take in, so the hull is made again only for a new version of
            // them; a change of scale alone goes through setLocalScaling below.
            if (!hull || p->hullVersion != d.pointsVersion) {
                auto fresh = std::make_unique<btConvexHullShape>();
                // The false puts off the bounds, which are then worked out once for the whole set
                // instead of once per point.
                for (const Vector3& v : *d.points) fresh->addPoint(ToBt(v), false);
                fresh->recalcLocalAabb();
                if (d.points->size() > 4 && !d.pointsAreHull) {
                    fresh->optimizeConvexHull();
                    // The reduction can come back with no points; the full set then serves as the
                    // hull.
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
    // Ray hits and touch tests find the collider through its shape, and a shape just made has no
    // pointer yet.
    p->shape->setUserPointer(p->collider);
    p->queryMemo.ShapeChanged();
    return kept;
}

// Settles one collider from scratch in a fixed order: owning body, shape, role, and last the
// Bullet object that the role calls for. The dirty flag is cleared first, so the collider can be
// queued again.
void PhysicsWorld::Impl::ResolveCollider(ColliderProxy* p) {
    p->dirty = false;
    ++resolves;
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
        // The body left behind must drop this shape, so it is rebuilt too. The new body is marked
        // at the end, once the role is known.
        if (BodyProxy* old = BodyOf(p->attached)) {
            std::erase(old->attached, c);
            MarkDirty(old);
        }
        p->attached = rb;
        if (BodyProxy* now = BodyOf(rb)) now->attached.push_back(c);
    }
    // Noted here so that SyncPoses does not take this same state for a fresh move.
    p->anchorParent = t->parent();
    p->anchorVersion = t->version();
    p->scale = t->lossyScale();
    UpdateShape(p, c->DescribeShape(p->scale));
    const bool hasShape = p->shapeType != ColliderShape::Type::None;

    ProxyRole role = ProxyRole::None;
    // Without a body the collider is static. On a kinematic body, or as a trigger, it follows with
    // an object of its own; otherwise its shape becomes part of the dynamic body. A trigger on a
    // dynamic body is therefore a Follower and adds nothing to the body's shape.
    if (hasShape) role = !rb ? ProxyRole::Static : (rb->isKinematic() || c->isTrigger()) ? ProxyRole::Follower : ProxyRole::Solid;
    const int layer = LayerOf(c);
    // One bit per layer: layer 3 gives 8.
    const int group = 1 << layer;
    const int mask = Physics::GetLayerCollisionMask(layer);
    const bool wasSolid = p->role == ProxyRole::Solid;
    NeedTest(p);

    if (role == ProxyRole::Static || role == ProxyRole::Follower) {
        const bool wantBody = role == ProxyRole::Follower;
        const int flags = (wantBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT) |
                          (c->isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
        // Group and mask are handed to Bullet when the object is added, so a change in either
        // needs a removal and a new add. If nothing but the pose can differ, moving the object is
        // enough.
        const bool same = p->inWorld && p->role == role && p->group == group && p->mask == mask &&
                          p->object->getCollisionShape() == p->shape.get() &&
                          p->object->getCollisionFlags() == flags;
        if (same) {
            p->object->setWorldTransform(ColliderPose(*p));
            world.updateSingleAabb(p->object.get());
            NoteKept();
        } else {
            RemoveObject(p);
            // A follower must be a btRigidBody to be kinematic with a velocity, while a static one
            // is a plain collision object; a switch between the two needs a new object.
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
            // Bullet derives a kinematic body's velocity from the gap between this pose and the
            // current one; making them equal keeps the placement from counting as a fast move.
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
        // A Solid collider has no object of its own, as its body carries the shape, and one
        // without a shape needs none.
        RemoveObject(p);
    }
    p->role = role;
    p->group = group;
    p->mask = mask;
    // wasSolid covers a collider that has just become a trigger or lost its shape: the body must
    // be rebuilt without it.
    if (rb && !rb->isKinematic() && (role == ProxyRole::Solid || wasSolid)) MarkDirty(BodyOf(rb));
}

// The collider's pose as seen from the body. It stays the same while both move together, which
// SyncPoses relies on.
btTransform PhysicsWorld::Impl::LocalToBody(const ColliderProxy& p, const Transform* bodyTransform) const {
    return PoseOf(bodyTransform).inverse() * ColliderPose(p);
}

// Puts the dynamic body together again from its Solid colliders, taking it out of the world and
// adding it back. The colliders must have been resolved first, as their roles, shapes and masks
// are read here.
void PhysicsWorld::Impl::RebuildBody(BodyProxy* b) {
    b->dirty = false;
    ++resolves;
    if (!b->registered) return;
    Rigidbody* rb = b->rigidbody;
    btVector3 linear = ToBt(rb->velocity_), angular = ToBt(rb->angularVelocity_);
    // A body in the world has its live velocity in Bullet, so the motion carries over the rebuild.
    // This must come before RemoveBody, which clears inWorld.
    if (b->inWorld) {
        linear = b->body->getLinearVelocity();
        angular = b->body->getAngularVelocity();
    }
    RemoveBody(b);
    b->solids.clear();
    // A kinematic body has no dynamic object in the world; its colliders follow with their own.
    if (rb->isKinematic()) {
        b->compound.reset();
        return;
    }
    for (Collider* c : b->attached) {
        ColliderProxy* cp = c->proxy_.get();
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
    // A lone shape is used directly, without a compound, and the body's origin moves to the
    // collider. With an offset of (0, 1, 0) and an unrotated transform at (0, 5, 0) the body sits
    // at (0, 6, 0), and WriteBack takes the offset off again.
    if (b->solids.size() == 1) {
        ColliderProxy* cp = b->solids.front()->proxy_.get();
        cp->localToBody = LocalToBody(*cp, t);
        b->offset = cp->localToBody;
        shape = cp->shape.get();
    } else if (b->solids.size() > 1) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b->solids.size()));
        for (Collider* c : b->solids) {
            ColliderProxy* cp = c->proxy_.get();
            cp->localToBody = LocalToBody(*cp, t);
            compound->addChildShape(cp->localToBody, cp->shape.get());
        }
        shape = compound.get();
    }
    // The body takes the union of its colliders' layers and masks. With no solids both stay 0, so
    // the filter pairs it with nothing, yet it still moves.
    for (Collider* c : b->solids) {
        group |= c->proxy_->group;
        mask |= c->proxy_->mask;
    }
    btRigidBody* body = b->body.get();
    body->setCollisionShape(shape);
    // The old compound is freed here, after the body has been given its new shape and no longer
    // points to it.
    b->compound = std::move(compound);

    // Bullet takes a mass of zero for a static body, so the floor keeps it dynamic.
    const float mass = std::max(rb->mass_, kMinMass);
    btVector3 inertia(mass, mass, mass);
    // The empty shape has no inertia to compute, so the plain mass on each axis stands in.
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
    // Set after the add, because addRigidBody may write the world's gravity into the body.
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

// Layer masks and gravity are copied into the objects, so new settings reach them only by
// resolving every collider and body again.
void PhysicsWorld::Impl::ApplySettings() {
    settingsVersion = Physics::settingsVersion();
    const btVector3 g = ToBt(Physics::gravity());
    world.setGravity(g);
    for (ColliderProxy* p : colliders) MarkDirty(p);
    for (BodyProxy* b : bodies) MarkDirty(b);
}

// Resolving a collider can mark bodies, so the rounds go on until both lists are empty. Each list
// is swapped out before the walk, so that a MarkDirty during it adds to the other vector and does
// not upset the iteration.
void PhysicsWorld::Impl::Flush() {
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


void PhysicsWorld::Impl::SyncPoses() {
    processingMoved.swap(movedColliders);
    // Sorted by a stable index, so that the work does not depend on the order in which the
    // transforms moved.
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
            // A shape that appears or goes away changes the role, and a Solid shape is held by its
            // body; neither can be altered in place here.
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
                // A collider carried along by its body keeps its local pose and costs nothing
                // more; only a move relative to the body calls for a rebuild.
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
        // WriteBack and RebuildBody note the version they leave, so a difference means the
        // transform was moved from elsewhere. The body is then set to that pose and woken, keeping
        // its velocity.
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


// Must run before Simulate: WriteBack needs to know which bodies were awake when the step began.
// The count tells whether there is something to simulate.
int PhysicsWorld::Impl::NoteAwakeBodies() {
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
void PhysicsWorld::Impl::Simulate(float dt, bool anyAwake) {
    if (anyAwake) {
        if (!simulatedLastStep) {
            // Kinematic bodies take their velocity from the last simulated pose: start afresh.
            for (ColliderProxy* p : colliders)
                if (p->role == ProxyRole::Follower) p->object->setInterpolationWorldTransform(p->object->getWorldTransform());
        }
        // With no substeps Bullet advances once by exactly dt and saves no remainder for later, so
        // the caller decides the step length.
        world.stepSimulation(dt, 0, dt);
    } else {
        broadphase.calculateOverlappingPairs(&dispatcher);
        // stepSimulation would have cleared the forces; left alone, they would pile up until the
        // next simulated step.
        world.clearForces();
    }
    simulatedLastStep = anyAwake;
}


// Bodies that moved in the step (including one that fell asleep in it) write their pose back.
// Returns whether any did.
bool PhysicsWorld::Impl::WriteBack() {
    bool any = false;
    for (BodyProxy* b : bodies) {
        if (!b->inWorld) continue;
        btRigidBody* body = b->body.get();
        if (!b->awake && !body->isActive()) continue;
        // Undoes the offset put on by RebuildBody, turning the pose of the body's origin back into
        // that of the transform.
        const btTransform pose = body->getWorldTransform() * b->offset.inverse();
        Transform* t = b->rigidbody->transform();
        t->SetPositionAndRotation(FromBt(pose.getOrigin()), glm::normalize(FromBt(pose.getRotation())));
        // Without this the next SyncPoses would take the body's own motion for a move from outside
        // and wake it.
        b->anchorVersion = t->version();
        // Bullet refits bounds at the start of a step, before bodies move, so the tree needs the
        // final pose.
        world.updateSingleAabb(body);
        b->needsTest = true;
        any = true;
    }
    return any;
}
}  // namespace engine
