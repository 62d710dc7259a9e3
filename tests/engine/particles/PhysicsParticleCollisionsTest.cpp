/*
 * Drops particles under gravity onto a box to check that particle collisions reach the colliders
 * of the physics world. The fixture adds a physics world to the engine and installs the bridge as
 * the current collision world, then places a ground box and a spout two units above its top. Tests
 * play the spout, run frames and read the names that recorders on both objects collected.
 */
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/bridge/PhysicsParticleCollisions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class HitRecorder : public Component {
public:
    void OnParticleCollision(GameObject& other) override { hits.push_back(other.name()); }
    std::vector<std::string> hits;
};

// Particles falling from a spout onto a box collider of the physics world.
class ParticlesOnColliders : public ::testing::Test {
protected:
    ParticlesOnColliders() {
        engine.AddSystem<PhysicsWorld>();
        ParticleCollisionWorld::SetCurrent(&bridge);

        GameObject* ground = engine.scene().CreateGameObject("Ground");
        ground->AddComponent<BoxCollider>()->SetSize({10.0f, 1.0f, 10.0f});
        ground->transform()->SetPosition({0.0f, -0.5f, 0.0f}); // top face at y = 0
        groundHits = ground->AddComponent<HitRecorder>();

        GameObject* spout = engine.scene().CreateGameObject("Spout");
        spout->transform()->SetPosition({0.0f, 2.0f, 0.0f});
        system = spout->AddComponent<ParticleSystem>();
        system->main.playOnAwake = false;
        system->main.loop = false;
        system->main.startLifetime = 3.0f;
        system->main.startSpeed = 0.0f;
        // Gives a radius of 0.05, the height at which a particle's centre rests on the ground.
        system->main.startSize = 0.1f;
        system->main.gravityModifier = 1.0f;
        system->shape.enabled = false;
        system->emission.rateOverTime = 0.0f;
        system->emission.bursts = {ParticleBurst{0.0f, 3, 1, 0.01f}};
        system->collision.enabled = true;
        system->collision.bounce = 0.0f;
        system->collision.sendCollisionMessages = true;
        systemHits = spout->AddComponent<HitRecorder>();
    }
    // Uninstalls the bridge while it still exists, since it is destroyed with the fixture.
    ~ParticlesOnColliders() override { ParticleCollisionWorld::SetCurrent(nullptr); }

    Engine engine;
    PhysicsParticleCollisions bridge;
    ParticleSystem* system = nullptr;
    HitRecorder* groundHits = nullptr;
    HitRecorder* systemHits = nullptr;
};

TEST_F(ParticlesOnColliders, CollisionCallbackFiresWhenParticlesMeetACollider) {
    system->Play();
    engine.RunFrames(30); // 0.5 s of free fall covers about 1.2 of the 2 units
    EXPECT_TRUE(systemHits->hits.empty());
    // A particle's centre has 1.95 units to fall before its surface touches, which takes about
    // 0.63 s: frame 38 of the 39 run so far.
    engine.RunFrames(9); // 0.65 s: all three have landed
    // A lower bound, so repeated reports from a particle already lying on the box are accepted.
    ASSERT_GE(systemHits->hits.size(), 3u);
    for (const std::string& other : systemHits->hits) EXPECT_EQ(other, "Ground");
    ASSERT_EQ(groundHits->hits.size(), systemHits->hits.size());
    EXPECT_EQ(groundHits->hits[0], "Spout");
    // They come to rest on the top face instead of falling through it.
    engine.RunFrames(30);
    for (const Particle& p : system->particles()) EXPECT_NEAR(system->transform()->TransformPoint(p.position).y, 0.05f, 0.02f);
}

TEST_F(ParticlesOnColliders, LayersOutsideTheMaskAreNotHit) {
    // Only layer 5 is in the mask, and the ground was never put on it. In 60 frames a free fall
    // covers about 4.9 units, from y = 2 to well under the box.
    system->collision.collidesWith = 1 << 5;
    system->Play();
    engine.RunFrames(60);
    EXPECT_TRUE(systemHits->hits.empty());
    EXPECT_TRUE(groundHits->hits.empty());
    for (const Particle& p : system->particles()) EXPECT_LT(system->transform()->TransformPoint(p.position).y, -0.5f);
}

}  // namespace
}  // namespace engine
