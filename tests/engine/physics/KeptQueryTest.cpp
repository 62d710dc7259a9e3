// Colliders tested every step keep what their tree walk met: over a run in which the field keeps
// changing around a moving rig, every callback must come as it does with a walk every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"

namespace {

using namespace physicstest;
using engine::Vector3;

constexpr int kPickupLayer = 8;
constexpr int kViewLayer = 9;

// Every callback of every object, in the order they come.
class Log : public engine::Component {
public:
    std::vector<std::string>* lines = nullptr;

    void OnTriggerEnter(engine::Collider& o) override { Add("TriggerEnter", o, nullptr); }
    void OnTriggerStay(engine::Collider& o) override { Add("TriggerStay", o, nullptr); }
    void OnTriggerExit(engine::Collider& o) override { Add("TriggerExit", o, nullptr); }
    void OnCollisionEnter(const engine::Collision& c) override { Add("CollisionEnter", *c.collider, &c); }
    void OnCollisionStay(const engine::Collision& c) override { Add("CollisionStay", *c.collider, &c); }
    void OnCollisionExit(const engine::Collision& c) override { Add("CollisionExit", *c.collider, &c); }

private:
    void Add(const char* kind, engine::Collider& other, const engine::Collision* c) {
        char text[256];
        std::snprintf(text, sizeof text, "%lld %s %s<-%s", static_cast<long long>(engine::PhysicsWorld::Find()->stepCount()),
                      kind, gameObject()->name().c_str(), other.gameObject()->name().c_str());
        std::string line = text;
        for (int i = 0; c && i < c->contactCount(); ++i) {
            const engine::ContactPoint& p = c->GetContact(i);
            std::snprintf(text, sizeof text, " (%a %a %a | %a %a %a | %a)", p.point.x, p.point.y, p.point.z, p.normal.x,
                          p.normal.y, p.normal.z, p.separation);
            line += text;
        }
        lines->push_back(line);
    }
};

// A rig with the player's kinds of colliders (a wide trigger box on a layer of its own, a trigger
// box, a solid hull) weaving through a field in which, every step, obstacles may appear (some as
// drifting bodies), jump, be destroyed, switched off, moved to another layer, made triggers,
// resized, moved under the rig or another obstacle, given a body of their own or lose it, and the
// layer matrix or the rig's own colliders may change.
std::vector<std::string> RunField(bool keep, unsigned seed) {
    engine::PhysicsWorld::keepQueryCandidates = keep;
    engine::PhysicsWorld::mergeUnchangedSteps = keep;
    std::vector<std::string> lines;
    {
        PhysicsScene s;
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        const auto chance = [&](float p) { return unit(rng) < p; };
        engine::Physics::IgnoreLayerCollision(kViewLayer, kPickupLayer);

        engine::GameObject* rig = s.Object("Rig", {0, 0, 0});
        s.Kinematic(rig);
        rig->AddComponent<Log>()->lines = &lines;
        engine::GameObject* view = s.Object("View", {0, 0, 4}, rig->transform());
        view->SetLayer(kViewLayer);
        auto* viewBox = view->AddComponent<engine::BoxCollider>();
        viewBox->SetSize({10, 3, 14});
        viewBox->SetIsTrigger(true);
        auto* near = s.Object("Near", {0, 0, 0}, rig->transform())->AddComponent<engine::BoxCollider>();
        near->SetSize({3, 2, 4});
        near->SetIsTrigger(true);
        auto* hull = s.Object("Hull", {0, 0.2f, 0}, rig->transform())->AddComponent<engine::MeshCollider>();
        std::vector<Vector3> corners;
        for (int i = 0; i < 8; ++i) corners.emplace_back(i & 1 ? 0.4f : -0.4f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.4f : -0.4f);
        hull->SetMesh(corners);

        std::vector<engine::GameObject*> field;
        int made = 0;
        Vector3 at(0.0f);
        float heading = 0.0f;
        const auto around = [&](float reach) {
            return at + Vector3((unit(rng) * 2 - 1) * reach, (unit(rng) - 0.5f) * 2.0f, (unit(rng) * 2 - 1) * reach);
        };
        const auto make = [&](const Vector3& where) {
            engine::GameObject* go = s.Object("O" + std::to_string(made), where);
            go->AddComponent<Log>()->lines = &lines;
            const int kind = made++ % 4;
            if (kind == 3) {
                go->AddComponent<engine::CapsuleCollider>();
            } else {
                auto* box = go->AddComponent<engine::BoxCollider>();
                box->SetSize({0.5f + unit(rng), 0.5f + unit(rng), 0.5f + unit(rng)});
                box->SetIsTrigger(kind == 1);
            }
            go->transform()->SetRotation(engine::Quaternion(Vector3(0, unit(rng) * 6.3f, 0)));
            if (made > 120 && chance(0.2f)) {
                auto* body = go->AddComponent<engine::Rigidbody>();
                body->SetUseGravity(false);
                body->SetVelocity(Vector3(unit(rng) - 0.5f, 0.0f, unit(rng) - 0.5f));
            }
            field.push_back(go);
        };
        for (int i = 0; i < 120; ++i) make(around(14.0f));
        const auto pick = [&]() { return field[std::uniform_int_distribution<std::size_t>(0, field.size() - 1)(rng)]; };

        for (int step = 0; step < 700; ++step) {
            heading += 0.05f * std::sin(0.02f * static_cast<float>(step));
            at += Vector3(std::sin(heading), 0.0f, std::cos(heading)) * 0.12f;
            if (chance(0.01f)) at += Vector3(15.0f, 0.0f, 0.0f);
            if (std::abs(at.x) > 16.0f || std::abs(at.z) > 16.0f) at = Vector3(0.0f);
            rig->transform()->SetPosition(at);
            rig->transform()->SetRotation(engine::Quaternion(Vector3(0, heading, 0)));

            if (chance(0.06f)) make(around(chance(0.5f) ? 4.0f : 9.0f));
            if (chance(0.06f)) pick()->transform()->SetPosition(around(9.0f));
            if (chance(0.02f) && field.size() > 20) {
                engine::GameObject* go = pick();
                std::erase(field, go);
                engine::Destroy(go);
            }
            if (chance(0.04f)) {
                engine::Collider* c = pick()->GetComponent<engine::Collider>();
                c->SetEnabled(!c->enabled());
            }
            if (chance(0.04f)) pick()->SetLayer(std::uniform_int_distribution<int>(0, 2)(rng) == 0 ? 0 : chance(0.5f) ? kPickupLayer : kViewLayer);
            if (chance(0.04f)) {
                engine::Collider* c = pick()->GetComponent<engine::Collider>();
                c->SetIsTrigger(!c->isTrigger());
            }
            if (chance(0.04f))
                if (auto* box = pick()->GetComponent<engine::BoxCollider>()) box->SetSize({0.2f + 2 * unit(rng), 1, 0.2f + 2 * unit(rng)});
            if (chance(0.03f)) {
                engine::Transform* t = pick()->transform();
                engine::Transform* carrier = pick()->transform();
                t->SetParent(chance(0.4f) ? nullptr : chance(0.5f) ? rig->transform() : carrier != t && !carrier->IsChildOf(t) ? carrier : nullptr);
            }
            if (chance(0.02f)) {
                engine::GameObject* go = pick();
                if (auto* rb = go->GetComponent<engine::Rigidbody>()) engine::Destroy(rb);
                else s.Kinematic(go);
            }
            if (chance(0.01f)) engine::Physics::IgnoreLayerCollision(0, kPickupLayer, !engine::Physics::GetIgnoreLayerCollision(0, kPickupLayer));
            if (chance(0.01f)) near->SetIsTrigger(!near->isTrigger());
            if (chance(0.01f)) view->SetLayer(view->layer() == kViewLayer ? 0 : kViewLayer);
            s.Step();
        }
    }
    engine::PhysicsWorld::keepQueryCandidates = true;
    engine::PhysicsWorld::mergeUnchangedSteps = true;
    return lines;
}

// With every shortcut of the step (kept candidates and answers, unchanged pair lists) against none.
TEST(KeptQueryCandidates, ChangingFieldReportsAsAWalkEveryStep) {
    for (unsigned seed : {3u, 17u, 29u}) {
        const std::vector<std::string> walked = RunField(false, seed);
        const std::vector<std::string> kept = RunField(true, seed);
        ASSERT_GT(walked.size(), 5000u) << "seed " << seed;
        std::size_t same = 0;
        while (same < walked.size() && same < kept.size() && walked[same] == kept[same]) ++same;
        EXPECT_EQ(same, walked.size()) << "seed " << seed << ": first difference at line " << same << ": walked \""
                                       << (same < walked.size() ? walked[same] : "") << "\", kept \""
                                       << (same < kept.size() ? kept[same] : "") << "\"";
        EXPECT_EQ(kept.size(), walked.size()) << "seed " << seed;
    }
}

// A collider that keeps its object while it changes body (moved between two kinematic bodies)
// changes which pairs count; the rig's trigger box moves every step, so it keeps its candidates.
struct BodyChange {
    const char* name;
    const char* expected;  // a callback that the change brings
    bool otherOnRig;  // the box "Other" starts on the rig, or else on a kinematic carrier
    bool zoneMoves;   // the change moves the rig's trigger box "Zone" onto the carrier, or else moves Other over
};

class KeptQueryBodyChange : public ::testing::TestWithParam<BodyChange> {};

std::vector<std::string> RunBodyChange(const BodyChange& p, bool keep) {
    engine::PhysicsWorld::keepQueryCandidates = keep;
    std::vector<std::string> lines;
    {
        PhysicsScene s;
        engine::GameObject* rig = s.Object("Rig", {0, 0, 0});
        s.Kinematic(rig);
        engine::GameObject* carrier = s.Object("Carrier", {0, 0, 0});
        s.Kinematic(carrier);
        engine::GameObject* zone = s.Object("Zone", {0, 0, 0}, rig->transform());
        auto* zoneBox = zone->AddComponent<engine::BoxCollider>();
        zoneBox->SetSize(Vector3(6.0f));
        zoneBox->SetIsTrigger(true);
        engine::GameObject* other = s.Object("Other", {1, 0, 0}, (p.otherOnRig ? rig : carrier)->transform());
        other->AddComponent<engine::BoxCollider>();
        for (engine::GameObject* go : {rig, carrier, zone, other}) go->AddComponent<Log>()->lines = &lines;
        for (int step = 0; step < 6; ++step) {
            rig->transform()->SetPosition(Vector3(0.01f * static_cast<float>(step), 0, 0));
            if (step == 3) {
                if (p.zoneMoves)
                    zone->transform()->SetParent(carrier->transform());
                else
                    other->transform()->SetParent((p.otherOnRig ? carrier : rig)->transform());
            }
            s.Step();
        }
    }
    engine::PhysicsWorld::keepQueryCandidates = true;
    return lines;
}

TEST_P(KeptQueryBodyChange, ReportsAsAWalkEveryStep) {
    const std::vector<std::string> walked = RunBodyChange(GetParam(), false);
    EXPECT_NE(std::find(walked.begin(), walked.end(), GetParam().expected), walked.end());
    EXPECT_EQ(RunBodyChange(GetParam(), true), walked);
}

INSTANTIATE_TEST_SUITE_P(
    KeptQueryCandidates, KeptQueryBodyChange,
    ::testing::Values(BodyChange{"OtherMovedOffTheRig", "4 TriggerEnter Zone<-Other", true, false},
                      BodyChange{"OtherMovedOntoTheRig", "4 TriggerExit Zone<-Other", false, false},
                      BodyChange{"ZoneMovedOffTheRig", "4 TriggerEnter Zone<-Other", true, true}),
    [](const ::testing::TestParamInfo<BodyChange>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A kept answer stands while its owner travels less than the room by which it last held: an owner
// that creeps, turns or grows into an obstacle and out again reports each step as a walk would.
struct Creep {
    const char* name;
    enum class Motion { Slide, Turn, Grow } motion;
    bool capsule;  // the obstacle is a capsule, or else a box
};

class KeptQueryCreep : public ::testing::TestWithParam<Creep> {};

std::vector<std::string> RunCreep(const Creep& p, bool keep) {
    engine::PhysicsWorld::keepQueryCandidates = keep;
    std::vector<std::string> lines;
    {
        PhysicsScene s;
        engine::GameObject* rig = s.Object("Rig", {0, 0, 0});
        s.Kinematic(rig);
        // Turned, so that the obstacle is inside its bounds well before it touches.
        const engine::Quaternion yaw(Vector3(0, 0.5f, 0));
        engine::GameObject* reach = s.Object("Reach", {0, 0, 0}, rig->transform());
        reach->transform()->SetLocalRotation(yaw);
        auto* box = reach->AddComponent<engine::BoxCollider>();
        box->SetSize({8.0f, 0.5f, 0.5f});
        box->SetIsTrigger(true);
        // Just out of reach: beside it (sliding sideways), beside its end (turning), beyond its end (growing).
        const float gap = p.capsule ? 0.25f : 0.0f;  // the capsule's radius beyond the box's half size
        const Vector3 at = p.motion == Creep::Motion::Slide  ? Vector3(0, 0, 0.85f + gap)
                           : p.motion == Creep::Motion::Turn ? Vector3(3.5f, 0, 0.6f + gap)
                                                             : Vector3(4.6f + gap, 0, 0);
        engine::GameObject* obstacle = s.Object("Obstacle", yaw * at);
        obstacle->transform()->SetRotation(yaw);
        if (p.capsule) obstacle->AddComponent<engine::CapsuleCollider>();
        else obstacle->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.5f));
        for (engine::GameObject* go : {rig, obstacle}) go->AddComponent<Log>()->lines = &lines;
        // In for 150 steps, then back out.
        for (int step = 0; step < 300; ++step) {
            const float k = static_cast<float>(step < 150 ? step : 300 - step);
            switch (p.motion) {
                case Creep::Motion::Slide: rig->transform()->SetPosition(yaw * Vector3(0, 0, 0.004f * k)); break;
                case Creep::Motion::Turn:
                    rig->transform()->SetRotation(engine::Quaternion(Vector3(0, -0.002f * k, 0)));
                    break;
                case Creep::Motion::Grow: rig->transform()->SetLocalScale(Vector3(1.0f + 0.002f * k)); break;
            }
            s.Step();
        }
    }
    engine::PhysicsWorld::keepQueryCandidates = true;
    return lines;
}

TEST_P(KeptQueryCreep, ReportsAsAWalkEveryStep) {
    const std::vector<std::string> walked = RunCreep(GetParam(), false);
    const auto has = [&](const char* kind) {
        return std::any_of(walked.begin(), walked.end(), [&](const std::string& l) { return l.find(kind) != std::string::npos; });
    };
    EXPECT_TRUE(has("TriggerEnter Reach<-Obstacle") || has("TriggerEnter Rig<-Obstacle"));
    EXPECT_TRUE(has("TriggerExit"));
    EXPECT_EQ(RunCreep(GetParam(), true), walked);
}

INSTANTIATE_TEST_SUITE_P(KeptQueryCandidates, KeptQueryCreep,
                         ::testing::Values(Creep{"SlidesIntoABox", Creep::Motion::Slide, false},
                                           Creep{"SlidesIntoACapsule", Creep::Motion::Slide, true},
                                           Creep{"TurnsIntoABox", Creep::Motion::Turn, false},
                                           Creep{"TurnsIntoACapsule", Creep::Motion::Turn, true},
                                           Creep{"GrowsIntoABox", Creep::Motion::Grow, false},
                                           Creep{"GrowsIntoACapsule", Creep::Motion::Grow, true}),
                         [](const ::testing::TestParamInfo<Creep>& info) { return std::string(info.param.name); });

}  // namespace
