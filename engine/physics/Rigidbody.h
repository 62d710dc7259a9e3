#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

class PhysicsWorld;
struct BodyProxy;

// How a force is applied: Force and Acceleration act over the next physics step (Acceleration
// ignores the mass), Impulse and VelocityChange change the velocity at once (VelocityChange
// ignores the mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A rigid body for the colliders on its object and its children. A kinematic body is moved by its
// transform; a dynamic one is moved by gravity, forces and contacts and writes its pose back to
// the transform after every physics step. Its centre of mass is its transform's origin when it
// has several colliders, and the collider's centre when it has one.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // Drag slows the body by this fraction of its speed per second (exponentially).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& w);

    // Forces reach dynamic bodies only; a kinematic body ignores them.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A push away from position that falls off linearly to zero at radius (a radius of 0 reaches
    // everywhere at full force). upwardsModifier lowers the explosion's centre by that much, so
    // the push lifts the body.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void SettingsChanged();
    void ApplyDamping();

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<BodyProxy> proxy_;  // kept across disable and enable
    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    // Kept while the body has no simulation body (before the first step, or kinematic).
    Vector3 velocity_{0.0f};
    Vector3 angularVelocity_{0.0f};
};

}  // namespace engine
