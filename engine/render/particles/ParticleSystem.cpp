/*
 * Simulates particles on the CPU, one time step per Update. Simulate first emits, from bursts and
 * from a rate whose fractions carry over, then Move ages, moves, collides and turns the particles,
 * and DispatchCollisions delivers the hits that Move queued. playing_ and emitting_ are separate
 * because a one-time system goes on playing after its emission ends, until its last particle dies.
 * Random values for new particles come from rng_, so a fixed randomSeed repeats them as long as
 * the order of draws is unchanged.
 */
#include "engine/render/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/particles/ParticleCollisionWorld.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// A second, independent stream from the particle's own seed (for rotation-over-lifetime speeds).
float SeedFraction(std::uint32_t seed, std::uint32_t salt) {
    // The salt gives each axis its own value from one seed. The result depends on nothing else, so
    // a particle's spin speed is recomputed each step instead of being stored.
    std::uint32_t h = seed ^ (salt * 0x9E3779B9u);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

// The state must not be 0, since xorshift maps 0 to itself.
std::uint32_t ParticleSystem::NextRandom() {
    // xorshift32: cheap, and each system repeats itself for a given seed.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return rng_;
}

// Dividing by 2^24 - 1 makes both 0 and 1 possible results.
float ParticleSystem::Random01() { return static_cast<float>(NextRandom() >> 8) / static_cast<float>((1u << 24) - 1); }

void ParticleSystem::Play() {
    // While it emits, Play changes nothing. Once the emission is over (stopped, or a one-time
    // duration run out) it starts a new cycle from time 0; particles still alive fly on.
    if (playing_ && emitting_) return;
    // Setting the lowest bit keeps a drawn seed from being 0.
    rng_ = randomSeed != 0 ? randomSeed : (Random::NextUInt() | 1u);
    time_ = 0.0f;
    emitDebt_ = 0.0f;
    freshCycle_ = true;
    burstCycles_.assign(emission.bursts.size(), 0);
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    playing_ = false;
    emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() {
    if (particles_.empty()) return;
    particles_.clear();
    ++version_;
}

void ParticleSystem::EmitOne() {
    // At the limit new particles are dropped; living ones are not replaced.
    if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
    Particle p;
    Vector3 direction{0.0f, 0.0f, 1.0f};
    Vector3 position{0.0f};
    if (shape.enabled) {
        if (shape.shapeType == ParticleSystemShapeType::Sphere) {
            // Uniform in the ball, heading away from its centre.
            const float z = 2.0f * Random01() - 1.0f;
            const float phi = 2.0f * 3.14159265f * Random01();
            const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = Vector3(ring * std::cos(phi), ring * std::sin(phi), z);
            // The cube root spreads points evenly by volume: a draw of 0.125 lands at half the
            // radius.
            position = direction * (shape.radius * std::cbrt(Random01()));
        } else {
            // A point of the base disc; the farther out, the wider it leans, up to the cone angle.
            const float phi = 2.0f * 3.14159265f * Random01();
            // The square root spreads points evenly by area: a draw of 0.25 lands at half the
            // radius, where a 25 degree cone leans 12.5 degrees.
            const float reach = std::sqrt(Random01());
            position = Vector3(std::cos(phi), std::sin(phi), 0.0f) * (shape.radius * reach);
            const float lean = std::clamp(shape.angle, 0.0f, 90.0f) * kDegToRad * reach;
            direction = Vector3(std::cos(phi) * std::sin(lean), std::sin(phi) * std::sin(lean), std::cos(lean));
        }
    }
    Vector3 velocity = direction * main.startSpeed.Evaluate(Random01());
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        position = transform()->TransformPoint(position);
        // Only the rotation is applied, so the object's position and scale leave the start speed
        // as drawn.
        velocity = transform()->rotation() * velocity;
    }
    p.position = position;
    p.velocity = velocity;
    p.startSize = main.startSize.Evaluate(Random01());
    p.startColor = main.startColor.Evaluate(Random01());
    p.rotation3D = Vector3(0.0f, 0.0f, main.startRotation.Evaluate(Random01()));
    p.startLifetime = std::max(1e-4f, main.startLifetime.Evaluate(Random01()));
    p.remainingLifetime = p.startLifetime;
    p.randomSeed = NextRandom();
    particles_.push_back(p);
    ++version_;
}

void ParticleSystem::Emit(int count) {
    if (!gameObject()) return;
    // Reserves the full limit once, so emission does not reallocate as the count grows.
    if (particles_.capacity() < static_cast<std::size_t>(std::max(0, main.maxParticles)))
        particles_.reserve(static_cast<std::size_t>(std::max(0, main.maxParticles)));
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::RunBursts(float from, float to) {
    // Bursts added since the cycle began start with no cycles fired.
    burstCycles_.resize(emission.bursts.size(), 0);
    for (std::size_t i = 0; i < emission.bursts.size(); ++i) {
        const ParticleBurst& b = emission.bursts[i];
        const float interval = std::max(1e-4f, b.repeatInterval);
        // A burst at time t fires in the step whose span [from, to) holds it.
        while (burstCycles_[i] < std::max(1, b.cycleCount)) {
            // A burst at time 1 with interval 0.5 and three cycles is due at 1, 1.5 and 2.
            const float at = b.time + burstCycles_[i] * interval;
            if (at >= to || at > main.duration) break;
            // A cycle due before this span is counted without firing, so a burst added late does
            // not catch up on missed ones.
            if (at >= from) Emit(b.count);
            ++burstCycles_[i];
        }
    }
}

void ParticleSystem::Move(float dt) {
    if (particles_.empty()) return;
    const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    Vector3 gravity(0.0f, -kGravity * main.gravityModifier, 0.0f);
    // Local particles live in the object's rotated frame, so world-down gravity is turned into
    // that frame.
    if (!world) gravity = glm::inverse(transform()->rotation()) * gravity;
    ParticleCollisionWorld* colliders = collision.enabled ? ParticleCollisionWorld::Current() : nullptr;

    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) {
            // The last particle fills the gap and i stays put, so that one is handled next.
            // Removal is cheap but does not keep the order.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position, so the new speed already counts in this step.
        p.velocity += gravity * dt;
        Vector3 next = p.position + p.velocity * dt;
        if (colliders) {
            // The collision world works in world space, so local positions are converted for the
            // cast and the result is converted back.
            const Vector3 from = world ? p.position : transform()->TransformPoint(p.position);
            const Vector3 to = world ? next : transform()->TransformPoint(next);
            const float radius = std::max(0.0f, p.startSize * 0.5f * collision.radiusScale);
            ParticleCollisionHit hit;
            if (from != to && colliders->SphereCast(from, to, radius, collision.collidesWith, hit)) {
                Vector3 v = world ? p.velocity : transform()->rotation() * p.velocity;
                const Vector3 n = glm::length(hit.normal) > 0.0f ? glm::normalize(hit.normal) : Vector3(0, 1, 0);
                const Vector3 normalPart = glm::dot(v, n) * n;
                // Splits the velocity at the surface. With v = (4, -2, 0), n = (0, 1, 0), dampen
                // 0.25 and bounce 0.5, the part along the surface becomes (3, 0, 0) and the normal
                // part turns to (0, 1, 0), giving (3, 1, 0).
                v = (v - normalPart) * (1.0f - collision.dampen) - normalPart * collision.bounce;
                // The centre stops one radius off the surface; the rest of this step's travel is
                // dropped.
                const Vector3 rest = hit.point + n * radius;
                next = world ? rest : transform()->InverseTransformPoint(rest);
                p.velocity = world ? v : glm::inverse(transform()->rotation()) * v;
                // This may take the lifetime to 0 or below; the particle is then removed in the
                // next Move.
                p.remainingLifetime -= p.startLifetime * collision.lifetimeLoss;
                // Hits are queued because a handler could change particles_ while this loop holds
                // a reference into it.
                if (collision.sendCollisionMessages && hit.object) collisions_.push_back({Ref<GameObject>(hit.object)});
            }
        }
        p.position = next;
        Vector3 spin = p.angularVelocity3D;
        if (rotationOverLifetime.enabled) {
            spin.z += rotationOverLifetime.z.Evaluate(SeedFraction(p.randomSeed, 3));
            if (rotationOverLifetime.separateAxes) {
                spin.x += rotationOverLifetime.x.Evaluate(SeedFraction(p.randomSeed, 1));
                spin.y += rotationOverLifetime.y.Evaluate(SeedFraction(p.randomSeed, 2));
            }
        }
        p.rotation3D += spin * dt;
        ++i;
    }
    ++version_;
}

void ParticleSystem::DispatchCollisions() {
    if (collisions_.empty()) return;
    // Handlers may stop, clear or destroy this system: work from a copy, then check we live.
    std::vector<CollisionEvent> events;
    events.swap(collisions_);
    const auto alive = AliveFlag();
    GameObject* own = gameObject();
    for (const CollisionEvent& e : events) {
        if (!*alive) return;
        GameObject* other = e.other.get();
        // The object may have been destroyed since the hit was queued.
        if (!other) continue;
        for (const auto& c : own->components())
            if (c->IsAlive() && c->isActiveAndEnabled()) Guarded([&] { c->OnParticleCollision(*other); });
        // For a hit on the system's own object, its components were already told above.
        if (other == own) continue;
        for (const auto& c : other->components())
            if (c->IsAlive() && c->isActiveAndEnabled()) Guarded([&] { c->OnParticleCollision(*own); });
    }
    if (*alive && collisions_.empty()) {
        events.clear();
        collisions_.swap(events);  // keeps the buffer for the next frame
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative steps.
    if (!(deltaTime > 0.0f) || !gameObject()) return;
    if (emitting_) {
        const float from = freshCycle_ ? -1e-6f : time_;
        freshCycle_ = false;
        float to = time_ + deltaTime;
        // The floor keeps fmod below from dividing by zero.
        const float duration = std::max(1e-4f, main.duration);
        if (emission.enabled) {
            // The small excess lets a burst timed exactly at the duration fire before the cycle
            // ends.
            RunBursts(from, std::min(to, duration + 1e-6f));
            // At 10 per second and steps of 1/60 s the debt grows by about 0.167, so a particle
            // comes out roughly every sixth step.
            emitDebt_ += emission.rateOverTime.Evaluate(Random01()) * deltaTime;
            const int whole = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(whole);
            Emit(whole);
        }
        if (to >= duration) {
            if (main.loop) {
                // With duration 5, time 4.9 and a step of 0.4, the new cycle starts at 0.3. Burst
                // counts are reset so bursts within that first 0.3 s fire in this step too.
                to = std::fmod(to, duration);
                burstCycles_.assign(emission.bursts.size(), 0);
                if (emission.enabled) RunBursts(-1e-6f, to);
            } else {
                to = duration;
                emitting_ = false;
            }
        }
        time_ = to;
    }
    // Particles emitted above are already in the list, so they age and move by the whole step.
    Move(deltaTime);
    DispatchCollisions();
    // A finished one-time system stops playing once its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    const std::size_t n = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), n, out.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> in, int count) {
    std::size_t n = count < 0 ? in.size() : std::min(in.size(), static_cast<std::size_t>(count));
    // The limit on live particles holds here too; any beyond it are left out.
    n = std::min(n, static_cast<std::size_t>(std::max(0, main.maxParticles)));
    particles_.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
    ++version_;
}

void ParticleSystem::OnEnable() {
    // Runs at each enable, so with playOnAwake a re-enabled system starts again.
    if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(ParticleSystemStopBehavior::StopEmittingAndClear); }

void ParticleSystem::Update() {
    Simulate(main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace engine
