// Dynamic bodies: forces, the explosion's fall-off, resting on the ground, and repeatable runs.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"
#include "engine/core/Random.h"

namespace {

using namespace physicstest;
using engine::ForceMode;
using engine::Vector3;

// Makes a 0.2 cube with a dynamic body. The expected speeds in the fall-off cases rely on its mass
// being 1 without a call to SetMass.
engine::Rigidbody* Shell(PhysicsScene& s, const std::string& name, const Vector3& position, bool gravity = true) {
    engine::GameObject* go = s.Object(name, position);
    go->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.2f));
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(gravity);
    return rb;
}

// The speed is force times step over mass, scaled by 1 - distance / radius: 300 / 60 = 5 at the
// centre, 5 * (1 - 1 / 5) = 4 at distance 1, and 0 from the radius on.
struct FalloffCase {
    float distance;
    float expectedSpeed;  // after one step of a force of 300 N over 1/60 s on 1 kg, radius 5
};

class ExplosionFalloff : public ::testing::TestWithParam<FalloffCase> {};

TEST_P(ExplosionFalloff, PushFallsOffLinearlyToZeroAtTheRadius) {
    PhysicsScene s;
    const float d = GetParam().distance;
    engine::Rigidbody* rb = Shell(s, "Shell", {d, 0, 0}, false);
    rb->AddExplosionForce(300.0f, Vector3(0.0f), 5.0f);
    s.Step();
    const Vector3 v = rb->velocity();
    EXPECT_NEAR(glm::length(v), GetParam().expectedSpeed, 1e-3f);
    if (d > 0.0f && GetParam().expectedSpeed > 0.0f) {
        EXPECT_GT(v.x, 0.0f) << "away from the centre";
    }
    if (d == 0.0f) {
        EXPECT_GT(v.y, 0.0f) << "a body at the centre is thrown up";
    }
}

INSTANTIATE_TEST_SUITE_P(PhysicsDistances, ExplosionFalloff,
                         ::testing::Values(FalloffCase{0.0f, 5.0f}, FalloffCase{1.0f, 4.0f}, FalloffCase{2.5f, 2.5f},
                                           FalloffCase{5.5f, 0.0f}));

TEST(PhysicsBodies, ForceModesChangeVelocityAsTheirNamesSay) {
    PhysicsScene s;
    engine::Rigidbody* rb = Shell(s, "Shell", {0, 5, 0}, false);
    // A mass of 2 tells the modes apart: the impulse of 12 gives 12 / 2 = 6, while the velocity
    // change of 3 stays 3.
    rb->SetMass(2.0f);
    rb->AddForce({0, 0, 12}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().z, 6.0f, 1e-4f) << "an impulse acts at once";
    rb->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-4f);
    rb->AddForce({0, 60, 0}, ForceMode::Acceleration);  // 60 m/s^2 for one step: 1 m/s
    rb->AddForce({0, 120, 0}, ForceMode::Force);        // 120 N on 2 kg for one step: 1 m/s
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-4f) << "forces wait for the step";
    s.Step();
    EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-3f);
    s.Step();
    EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-3f) << "a force lasts one step";

    engine::Rigidbody* fixedBody = Shell(s, "Kinematic", {5, 5, 0}, false);
    fixedBody->SetIsKinematic(true);
    fixedBody->AddForce({0, 100, 0}, ForceMode::Impulse);
    s.Step();
    EXPECT_EQ(fixedBody->transform()->position(), Vector3(5, 5, 0));
}

// Shells placed around a crash point, scattered by one explosion, come to rest on the ground.
std::vector<Vector3> ScatterRun(unsigned seed) {
    PhysicsScene s;
    engine::Random::InitState(seed);
    s.Box("Ground", {0, -0.5f, 0}, Vector3(40, 1, 40));
    std::vector<engine::Rigidbody*> shells;
    for (int i = 0; i < 8; ++i) {
        // Spread around the crash point as the shell scatter does, kept clear of the centre.
        Vector3 p = engine::Random::insideUnitSphere() * 0.8f;
        // Folds the lower half of the sphere upwards, so heights run from 0.3 to 1.1 and no shell
        // starts in the ground.
        p.y = 0.3f + std::abs(p.y);
        // A shell almost above the centre would be thrown mostly upwards instead of outwards; an x
        // of 0.1 becomes 0.5.
        if (glm::length(Vector3(p.x, 0, p.z)) < 0.2f) p.x += 0.4f;
        engine::Rigidbody* rb = Shell(s, "Shell" + std::to_string(i), p);
        // Drawn from the same seeded sequence as the position, so the order of these calls is part
        // of what makes a run repeatable.
        rb->transform()->SetRotation(engine::Random::rotationUniform());
        shells.push_back(rb);
    }
    // Done once all shells exist, so that they are pushed in the same step.
    for (engine::Rigidbody* rb : shells) rb->AddExplosionForce(300.0f, {0, 0.1f, 0}, 5.0f);
    s.Step(600);  // 10 s
    std::vector<Vector3> out;
    for (engine::Rigidbody* rb : shells) {
        out.push_back(rb->transform()->position());
        EXPECT_TRUE(rb->IsSleeping() || glm::length(rb->velocity()) < 0.05f) << rb->gameObject()->name();
    }
    return out;
}

TEST(PhysicsBodies, ExplosionScattersShellsThatThenRestOnTheGround) {
    const std::vector<Vector3> rest = ScatterRun(7);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const Vector3& p = rest[i];
        const float horizontal = std::sqrt(p.x * p.x + p.z * p.z);
        EXPECT_GT(horizontal, 1.5f) << "shell " << i << " was pushed away";
        // The cube's centre is 0.1 high when flat and at most 0.173, half its diagonal, when on a
        // corner, so the upper bound of 0.2 leaves no shell in the air.
        EXPECT_GT(p.y, 0.05f) << "shell " << i << " is above the ground";
        EXPECT_LT(p.y, 0.2f) << "shell " << i << " lies on the ground";
    }
}

TEST(PhysicsBodies, TheSameRunTwiceEndsInTheSamePositions) {
    const std::vector<Vector3> first = ScatterRun(7);
    const std::vector<Vector3> second = ScatterRun(7);
    ASSERT_EQ(first.size(), second.size());
    // Compared without a tolerance: the same seed in a fresh scene must give identical floats.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "shell " << i;
}

TEST(PhysicsBodies, GameCodeMovingADynamicBodyTeleportsIt) {
    PhysicsScene s;
    engine::Rigidbody* rb = Shell(s, "Shell", {0, 10, 0});
    // Ten steps build up about 1.6 m/s of fall, which must survive the move: the last check wants
    // more than 1.
    s.Step(10);
    EXPECT_LT(rb->transform()->position().y, 10.0f);
    rb->transform()->SetPosition({5, 20, 5});
    s.Step();
    EXPECT_NEAR(rb->transform()->position().x, 5.0f, 1e-4f);
    EXPECT_GT(rb->transform()->position().y, 19.0f);
    EXPECT_LT(rb->velocity().y, -1.0f) << "the velocity is kept";
}

TEST(PhysicsBodies, KinematicBodyPushesADynamicOne) {
    PhysicsScene s;
    engine::Rigidbody* ball = Shell(s, "Ball", {0, 0, 0}, false);
    engine::BoxCollider* paddle = s.Box("Paddle", {-2, 0, 0});
    s.Kinematic(paddle->gameObject());
    for (int k = 1; k <= 30; ++k) {
        // The paddle goes 0.1 per step from -2 to 1. Its face, half a unit ahead, reaches the
        // ball's near side at -0.1 around k = 14 and ends at 1.5, so a pushed ball is past 1.
        paddle->transform()->SetPosition({-2.0f + 0.1f * k, 0, 0});
        s.Step();
    }
    EXPECT_GT(ball->transform()->position().x, 1.0f);
}

}  // namespace
