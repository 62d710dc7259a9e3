/*
 * Keeps a body's settings and velocities and applies them to its Bullet body while that is in a
 * physics world. Changes of mass, gravity and the kinematic flag mark the body dirty with the
 * world, whereas damping, velocities, forces and sleep act on the Bullet body directly. The stored
 * velocities answer reads just while no Bullet body is simulated. Calls that set a velocity or
 * push the body run SyncTransforms first, since that can create the Bullet body they look up next.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BodyProxy.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

btRigidBody* Simulated(BodyProxy* proxy) {
    return proxy && proxy->inWorld ? proxy->body.get() : nullptr;
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() { PhysicsWorld::ReleaseProxy(this); }

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Find(scene())) world->Register(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(this);
}

void Rigidbody::SettingsChanged() {
    if (world_) world_->MarkDirty(this);
}

void Rigidbody::SetMass(float mass) {
    if (mass == mass_) return;
    mass_ = mass;
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    // While simulated, the stored velocities go stale: set to 5 and slowed to 2 by drag, velocity_
    // still says 5. The live values are copied before the switch so that the 2 is kept.
    if (btRigidBody* b = Simulated(proxy_.get())) {
        velocity_ = FromBt(b->getLinearVelocity());
        angularVelocity_ = FromBt(b->getAngularVelocity());
    }
    isKinematic_ = kinematic;
    SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
    // A negative drag would make 1 - e^-drag negative, so it is stored as 0, which damps nothing.
    drag_ = std::max(0.0f, drag);
    ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    ApplyDamping();
}

// Drag 1 gives a damping of about 0.63, so about 0.37 of the speed is left after a second.
void Rigidbody::ApplyDamping() {
    // Bullet damps by (1 - d)^dt per step; 1 - e^-drag gives the exponential rate drag per second.
    if (btRigidBody* b = Simulated(proxy_.get())) b->setDamping(1.0f - std::exp(-drag_), 1.0f - std::exp(-angularDrag_));
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* b = Simulated(proxy_.get())) return FromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    if (world_) world_->SyncTransforms();
    if (btRigidBody* b = Simulated(proxy_.get())) {
        b->setLinearVelocity(ToBt(v));
        // Setting a velocity does not wake a sleeping Bullet body.
        b->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Simulated(proxy_.get())) return FromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    if (world_) world_->SyncTransforms();
    if (btRigidBody* b = Simulated(proxy_.get())) {
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_ || !world_) return;
    world_->SyncTransforms();  // a body created in this frame gets its simulation object now
    btRigidBody* b = Simulated(proxy_.get());
    if (!b) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(f); break;
        // Bullet multiplies a force by the inverse mass, so this cancels it: at mass 2 an
        // acceleration of 3 is applied as a force of 6.
        case ForceMode::Acceleration: b->applyCentralForce(f / b->getInvMass()); break;
        case ForceMode::Impulse: b->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f); break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic_ || !world_) return;
    world_->SyncTransforms();
    btRigidBody* b = Simulated(proxy_.get());
    if (!b) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        // The inverse of the inverse world inertia is the inertia itself, which turns an angular
        // acceleration into a torque.
        case ForceMode::Acceleration: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t); break;
    }
    b->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (isKinematic_ || !world_) return;
    world_->SyncTransforms();
    btRigidBody* b = Simulated(proxy_.get());
    if (!b) return;
    const Vector3 centre = FromBt(b->getCenterOfMassPosition());
    // Lowering the origin tilts the push upwards and also lengthens the distance used for the
    // falloff. For a blast 4 to the side with modifier 3 and radius 10, the distance is 5, the
    // falloff 0.5 and the direction 0.8 sideways, 0.6 up.
    const Vector3 origin = explosionPosition - Vector3(0.0f, upwardsModifier, 0.0f);
    const Vector3 offset = centre - origin;
    const float distance = glm::length(offset);
    if (explosionRadius > 0.0f && distance > explosionRadius) return;
    const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    // At the origin itself there is no direction to normalise, so the push goes straight up.
    const Vector3 direction = distance > 1e-6f ? offset / distance : kVectorUp;
    AddForce(direction * (explosionForce * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Simulated(proxy_.get());
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Simulated(proxy_.get())) b->activate(true);
}

void Rigidbody::Sleep() {
    if (btRigidBody* b = Simulated(proxy_.get())) {
        // Cleared first, or the body would resume its old motion on waking.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->forceActivationState(ISLAND_SLEEPING);
    }
}

}  // namespace engine
