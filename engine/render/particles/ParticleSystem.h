#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/particles/MinMaxCurve.h"
#include "engine/render/particles/Particle.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Sphere, Cone };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    int cycleCount = 1;
    float repeatInterval = 0.01f;
};

// A CPU particle simulation on its object. Emits by rate and bursts over a duration that may
// loop, moves particles under gravity, turns them, collides them with the colliders the physics
// layer reports (raising OnParticleCollision) and removes them at the end of their lifetime.
// ParticleSystemRenderer on the same object draws them.
class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        MinMaxCurve startLifetime{5.0f};
        MinMaxCurve startSpeed{5.0f};
        MinMaxCurve startSize{1.0f};
        MinMaxCurve startRotation{0.0f}; // degrees about the view axis
        MinMaxGradient startColor{Color(1, 1, 1, 1)};
        float gravityModifier = 0.0f;    // times 9.81 m/s² downwards
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        bool useUnscaledTime = false;
        int maxParticles = 1000;
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime{10.0f}; // particles per second
        std::vector<ParticleBurst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float radius = 1.0f;
        float angle = 25.0f; // cone half-angle, degrees; the cone opens along local +z
    };
    struct RotationOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve z{45.0f}; // degrees per second
        bool separateAxes = false;
        MinMaxCurve x{0.0f};
        MinMaxCurve y{0.0f};
    };
    struct CollisionModule {
        bool enabled = false;
        int collidesWith = ~0;      // layer mask
        float bounce = 1.0f;        // kept share of the speed along the surface normal
        float dampen = 0.0f;        // share of the speed lost along the surface
        float lifetimeLoss = 0.0f;  // share of the start lifetime lost per collision
        float radiusScale = 1.0f;   // particle radius = size / 2 * radiusScale
        bool sendCollisionMessages = false;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    RotationOverLifetimeModule rotationOverLifetime;
    CollisionModule collision;
    // 0: a new seed from the shared generator at every Play from a stop.
    std::uint32_t randomSeed = 0;

    void Play();
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear();
    void Emit(int count);
    // Advances the simulation by deltaTime seconds as a frame would.
    void Simulate(float deltaTime);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle of the duration.
    float time() const { return time_; }

    // Copies up to out.size() live particles; returns how many.
    int GetParticles(std::span<Particle> out) const;
    // Replaces the live particles with the first `count` of in (all of them when count < 0).
    void SetParticles(std::span<const Particle> in, int count = -1);
    const std::vector<Particle>& particles() const { return particles_; }
    // Bumped whenever the particles change, so the renderer rebuilds only then.
    std::uint64_t version() const { return version_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct CollisionEvent {
        Ref<GameObject> other;
    };

    std::uint32_t NextRandom();
    float Random01();
    void EmitOne();
    void RunBursts(float from, float to);
    void Move(float dt);
    void DispatchCollisions();

    std::vector<Particle> particles_;
    std::vector<int> burstCycles_;
    std::vector<CollisionEvent> collisions_;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    bool freshCycle_ = true;
    std::uint32_t rng_ = 1;
    std::uint64_t version_ = 0;
};

}  // namespace engine
