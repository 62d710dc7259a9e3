/*
 * Checks a particle system by playing it in a real engine for a counted number of frames and
 * comparing its live particles with figures worked out by hand. Frames last 1/60 s, so frame
 * counts stand for times. Burst builds a system whose particle count is known in advance, and
 * tests adjust its settings before calling Play or Emit. The collision tests put a flat floor in
 * place of the physics layer, through a shared current world that has to be cleared again
 * afterwards.
 */
#include "engine/core/Engine.h"
#include "engine/render/Primitives.h"
#include "engine/render/particles/ParticleCollisionWorld.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleSystemRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

class Particles : public ::testing::Test {
protected:
    // A one-shot system that bursts `count` particles of `lifetime` seconds at its start.
    ParticleSystem* Burst(int count, float lifetime, const std::string& name = "Effect") {
        GameObject* go = engine.scene().CreateGameObject(name);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.loop = false;
        ps->main.duration = 1.0f;
        ps->main.startLifetime = lifetime;
        ps->main.startSpeed = 1.0f;
        // With no steady rate the burst is the sole source of particles, so tests can expect exact
        // counts.
        ps->emission.rateOverTime = 0.0f;
        ps->emission.bursts = {ParticleBurst{0.0f, count, 1, 0.01f}};
        ps->randomSeed = 1234;
        return ps;
    }

    Engine engine;
};

TEST_F(Particles, DieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Burst(12, 0.5f);
    ps->Play();
    engine.RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 12);
    engine.RunFrames(28); // 29 frames: 0.483 s
    EXPECT_EQ(ps->particleCount(), 12);
    engine.RunFrames(2);  // 0.517 s
    EXPECT_EQ(ps->particleCount(), 0);
    // The one-time system runs out its duration, then has nothing left to play.
    engine.RunFrames(40);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, StopLetsParticlesLiveOnAndStopAndClearLeavesNone) {
    ParticleSystem* ps = Burst(8, 2.0f);
    // Looping keeps the emission going until Stop ends it: 0.5 s at 30 per second adds about 15 to
    // the burst of 8.
    ps->main.loop = true;
    ps->emission.rateOverTime = 30.0f;
    ps->Play();
    engine.RunFrames(30);
    ASSERT_GT(ps->particleCount(), 8);

    ps->Stop();
    const int left = ps->particleCount();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    // At the end of these frames the oldest particle is 1 s old, half its 2 s life, so none may
    // have died and the count must match exactly.
    engine.RunFrames(30);
    EXPECT_EQ(ps->particleCount(), left) << "stopping only stops the emission";
    EXPECT_TRUE(ps->IsAlive());

    ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    engine.RunFrames(5);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, RateAndLoopingBurstsEmitOverTime) {
    // A 10 s lifetime outlasts the run, so nothing dies and the live count equals the number
    // emitted.
    ParticleSystem* ps = Burst(5, 10.0f);
    ps->main.loop = true;
    ps->emission.rateOverTime = 12.0f;
    ps->Play();
    engine.RunFrames(150); // 2.5 s: bursts at 0, 1 and 2 s, and 30 from the rate
    EXPECT_NEAR(ps->particleCount(), 15 + 30, 1);
}

TEST_F(Particles, PlayWhileEmittingChangesNothingAndMaxParticlesCaps) {
    ParticleSystem* ps = Burst(50, 5.0f);
    ps->main.maxParticles = 20;
    ps->Play();
    engine.RunFrames(2);
    EXPECT_EQ(ps->particleCount(), 20);
    const float t = ps->time();
    ps->Play();
    EXPECT_FLOAT_EQ(ps->time(), t);
}

TEST_F(Particles, PlayAfterTheEmissionEndedBurstsAgainBesideTheLingeringParticles) {
    ParticleSystem* ps = Burst(4, 3.0f);
    ps->Play();
    engine.RunFrames(90); // the 1 s duration is over; the particles live 3 s
    ASSERT_EQ(ps->particleCount(), 4);
    ASSERT_FALSE(ps->isEmitting());
    ps->Play();
    engine.RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 8);

    // Clearing and playing straight away starts over from nothing.
    engine.RunFrames(90);
    // The first four have died by now, but the second four are only 1.5 s old; without Clear the
    // next count would be 8.
    ps->Clear();
    ps->Play();
    engine.RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(Particles, GravityPullsDownInWorldUnits) {
    ParticleSystem* ps = Burst(1, 5.0f);
    ps->main.startSpeed = 0.0f;
    ps->main.gravityModifier = 1.0f;
    ps->gameObject()->transform()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f}); // gravity stays world-down
    ps->Play();
    engine.RunFrames(60);
    std::vector<Particle> live(4);
    ASSERT_EQ(ps->GetParticles(live), 1);
    // Particle velocities are kept in the system's local space, so the rotation has to be applied
    // before comparing with world-down. One second of gravity gives 9.81, and the 0.2 tolerance
    // covers one frame's share, 9.81 / 60 = 0.16.
    const Vector3 worldVelocity = ps->transform()->rotation() * live[0].velocity;
    EXPECT_NEAR(worldVelocity.y, -9.81f, 0.2f);
    EXPECT_NEAR(worldVelocity.x, 0.0f, 1e-3f);
}

TEST_F(Particles, ShapesPlaceAndAimTheParticles) {
    ParticleSystem* sphere = Burst(200, 5.0f, "Sphere");
    sphere->shape.shapeType = ParticleSystemShapeType::Sphere;
    sphere->shape.radius = 2.0f;
    ParticleSystem* cone = Burst(200, 5.0f, "Cone");
    cone->shape.shapeType = ParticleSystemShapeType::Cone;
    cone->shape.angle = 30.0f;
    cone->shape.radius = 0.5f;
    // Emit creates particles without Play, and no frame runs afterwards, so the loops below see
    // positions and velocities as they were at birth.
    sphere->Emit(200);
    cone->Emit(200);
    for (const Particle& p : sphere->particles()) {
        EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f);
        EXPECT_GE(glm::dot(p.position, p.velocity), -1e-5f) << "sphere particles head outwards";
    }
    float widest = 0.0f;
    for (const Particle& p : cone->particles()) {
        // The cone opens along local +z, so the z of the unit velocity is the cosine of the angle
        // to its axis. The clamp keeps a rounding error such as 1.0000001 from making acos return
        // NaN.
        const float angle = glm::degrees(std::acos(std::clamp(glm::normalize(p.velocity).z, -1.0f, 1.0f)));
        widest = std::max(widest, angle);
        EXPECT_NEAR(p.position.z, 0.0f, 1e-6f);
        EXPECT_LE(glm::length(p.position), 0.5f + 1e-5f);
    }
    EXPECT_LE(widest, 30.0f + 1e-3f);
    EXPECT_GT(widest, 20.0f);
}

TEST_F(Particles, RotationOverLifetimeSpinsUntilSwitchedOff) {
    ParticleSystem* ps = Burst(3, 5.0f);
    ps->rotationOverLifetime.enabled = true;
    ps->rotationOverLifetime.z = 90.0f;
    ps->Play();
    engine.RunFrames(60); // particles turn from the frame they are born in
    for (const Particle& p : ps->particles()) EXPECT_NEAR(p.rotation3D.z, 90.0f, 0.01f);

    // What a stop-spinning handler does: module off, angular velocities zeroed, written back.
    ps->rotationOverLifetime.enabled = false;
    std::vector<Particle> live(static_cast<std::size_t>(ps->main.maxParticles));
    const int n = ps->GetParticles(live);
    for (int i = 0; i < n; ++i) live[static_cast<std::size_t>(i)].angularVelocity3D = Vector3(0.0f);
    ps->SetParticles(live, n);
    EXPECT_EQ(ps->particleCount(), 3);
    const float before = ps->particles()[0].rotation3D.z;
    // At 90 degrees per second a spin left running would add 45 degrees in these 30 frames.
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(ps->particles()[0].rotation3D.z, before);
}

TEST_F(Particles, PlayOnAwakeStartsOnEnableAndDeactivationClears) {
    // Between BeginBuild and EndBuild the rate can be set before the system starts; playing is
    // expected right after EndBuild, with no call to Play.
    engine.scene().BeginBuild();
    GameObject* go = engine.scene().CreateGameObject("Ambient");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 60.0f;
    engine.scene().EndBuild();
    EXPECT_TRUE(ps->isPlaying());
    engine.RunFrames(30);
    EXPECT_GT(ps->particleCount(), 20);
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

// A floor at y = 0 standing in for the physics layer.
class Floor : public ParticleCollisionWorld {
public:
    // Reports a hit when the sphere's lowest point passes down through y = 0 during the move. A
    // sphere that starts below the surface gets no hit, and the mask must include layer 0.
    bool SphereCast(const Vector3& from, const Vector3& to, float radius, int layerMask,
                    ParticleCollisionHit& hit) override {
        if (!(layerMask & 1) || to.y - radius > 0.0f || from.y - radius < 0.0f) return false;
        // Fraction of the move at which the sphere touches: from y 0.15 to 0.05 with radius 0.1
        // gives 0.05 / 0.1 = 0.5. The centre is then at 0.1, and taking off the radius puts the
        // hit point on y = 0.
        const float t = (from.y - radius) / (from.y - to.y);
        hit.point = from + (to - from) * t - Vector3(0.0f, radius, 0.0f);
        hit.normal = Vector3(0.0f, 1.0f, 0.0f);
        hit.object = object;
        return true;
    }

    GameObject* object = nullptr;
};

class CollisionCounter : public Component {
public:
    void OnParticleCollision(GameObject& other) override { hits.push_back(other.name()); }
    std::vector<std::string> hits;
};

class ParticleCollisions : public Particles {
protected:
    // Sets up one particle shot straight down from a height of 1 at 4 units per second, with
    // radius 0.1 from its size of 0.2.
    ParticleCollisions() {
        ground = engine.scene().CreateGameObject("Ground");
        groundCounter = ground->AddComponent<CollisionCounter>();
        floor.object = ground;
        ParticleCollisionWorld::SetCurrent(&floor);
        ps = Burst(1, 5.0f);
        ps->transform()->SetPosition({0.0f, 1.0f, 0.0f});
        ps->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f}); // +z points down: positive pitch looks down
        ps->main.startSize = 0.2f;
        ps->main.startSpeed = 4.0f;
        ps->shape.enabled = false;
        ps->collision.enabled = true;
        ps->collision.bounce = 0.5f;
        ps->collision.sendCollisionMessages = true;
        counter = ps->gameObject()->AddComponent<CollisionCounter>();
    }
    // Runs before the floor member is destroyed, so the shared pointer does not outlive the object
    // it names.
    ~ParticleCollisions() override { ParticleCollisionWorld::SetCurrent(nullptr); }

    GameObject* ground = nullptr;
    CollisionCounter* groundCounter = nullptr;
    Floor floor;
    ParticleSystem* ps = nullptr;
    CollisionCounter* counter = nullptr;
};

TEST_F(ParticleCollisions, CallbackFiresWhenAParticleMeetsACollider) {
    ps->Play();
    engine.RunFrames(20); // falls 1 unit at 4 units per second: meets the floor after ~0.2 s
    // The centre has 0.9 to fall until the sphere touches, which takes 0.225 s, or 14 of the 20
    // frames; the rest are spent rising, so there is one hit.
    ASSERT_EQ(counter->hits.size(), 1u);
    EXPECT_EQ(counter->hits[0], "Ground");
    ASSERT_EQ(groundCounter->hits.size(), 1u);
    EXPECT_EQ(groundCounter->hits[0], "Effect");

    const Vector3 worldVelocity = ps->transform()->rotation() * ps->particles()[0].velocity;
    EXPECT_NEAR(worldVelocity.y, 2.0f, 1e-3f) << "bounced up at half its speed";
    EXPECT_GE(ps->transform()->TransformPoint(ps->particles()[0].position).y, 0.1f - 1e-4f);
}

TEST_F(ParticleCollisions, NoMessagesUnlessAskedForAndNoCollisionWhenOff) {
    ps->collision.sendCollisionMessages = false;
    ps->Play();
    engine.RunFrames(20);
    EXPECT_TRUE(counter->hits.empty());
    EXPECT_GT((ps->transform()->rotation() * ps->particles()[0].velocity).y, 0.0f) << "still bounces";

    // Emptying the system first makes particle 0 below the newly emitted one, not the one that
    // bounced.
    ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->collision.enabled = false;
    ps->Play();
    engine.RunFrames(40);
    EXPECT_LT(ps->transform()->TransformPoint(ps->particles()[0].position).y, -0.5f) << "falls through";
}

TEST_F(Particles, RendererBuildsQuadsOrMeshesForLiveParticles) {
    ParticleSystem* ps = Burst(5, 1.0f);
    ps->main.startColor = Color(1.0f, 0.8f, 0.1f, 1.0f);
    auto* renderer = ps->gameObject()->AddComponent<ParticleSystemRenderer>();
    EXPECT_EQ(renderer->DrawnMesh(), nullptr) << "nothing to draw before the first particle";
    ps->Play();
    engine.RunFrames(1);
    const Mesh* quads = renderer->DrawnMesh();
    ASSERT_NE(quads, nullptr);
    EXPECT_EQ(quads->vertexCount(), 5 * 4);
    EXPECT_EQ(quads->triangleCount(), 5 * 2);
    // Index 7 is the last corner of the second quad, so the colour is shown to reach past the
    // first particle.
    EXPECT_EQ(quads->colors()[7], Color(1.0f, 0.8f, 0.1f, 1.0f));

    auto cube = Primitives::Box();
    renderer->renderMode = ParticleSystemRenderMode::Mesh;
    renderer->SetMeshes({cube});
    engine.RunFrames(1);
    const Mesh* shapes = renderer->DrawnMesh();
    EXPECT_EQ(shapes->vertexCount(), 5 * cube->vertexCount());
    EXPECT_EQ(shapes->triangleCount(), 5 * cube->triangleCount());
}

}  // namespace
}  // namespace engine
