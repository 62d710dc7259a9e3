/*
 * Tests the components that show and hide objects: a trigger box that switches what enters and
 * leaves it, and two singletons that switch listed targets on request. For the trigger, a hidden
 * mover is teleported into and out of the box while frames are stepped, and its renderers,
 * animator, particles and log lines are read afterwards. The static switch behind it is compared
 * with plain component walks over trees of mixed classes. The singletons are called directly, with
 * null, inactive and destroyed targets among their entries.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PlayfieldFixture.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/particles/ParticleSystem.h"
#include "game/playfield/MeshRendererToggler.h"
#include "game/playfield/MeshVisibilityTrigger.h"
#include "game/playfield/ObjectToggleManagerGameScene.h"
#include "game/scene/FarmParts.h"
#include "tests/support/LogCapture.h"

using namespace game;
using engine::Vector3;

namespace {

// Gives the renderer a mesh and a material of its own, so switching one object can't affect
// another through a shared asset. The parent may be null, which the SetActiveAll test uses for an
// object without one.
engine::MeshRenderer* Drawn(engine::Scene& s, const char* name, engine::Transform* parent) {
    engine::GameObject* go = s.CreateGameObject(name, parent);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Box());
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Lit()));
    return r;
}

// A moving object: a kinematic box on a layer with a drawn body, a drawn child that is switched
// off, an animator and a particle system with particles in the air; all of it hidden.
struct Mover {
    engine::GameObject* root;
    engine::MeshRenderer* body;
    engine::MeshRenderer* inactiveChild;
    engine::Animator* animator;
    engine::ParticleSystem* particles;
};

// Everything is switched off before the mover is returned, so a part found on later can only have
// been switched on by the code under test. The box collider sits on the root, which also carries
// the layer and the name the trigger logs.
Mover MakeMover(engine::Scene& s, const char* name, int layer, const Vector3& at) {
    engine::GameObject* root = s.CreateGameObject(name);
    root->SetLayer(layer);
    root->transform()->SetPosition(at);
    // Kinematic, so the mover stays where a test puts it and isn't carried off by gravity or
    // contacts.
    root->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    root->AddComponent<engine::BoxCollider>();
    // A braced list is evaluated from left to right, so the body exists before the animator is
    // added. The two null members are filled in below, because the particle object hangs under the
    // body and needs its transform first.
    Mover m{root, Drawn(s, "Body", root->transform()), nullptr, root->AddComponent<engine::Animator>(), nullptr};
    m.inactiveChild = Drawn(s, "Hidden", root->transform());
    m.inactiveChild->gameObject()->SetActive(false);
    engine::GameObject* fx = s.CreateGameObject("Sparks", m.body->transform());
    m.particles = fx->AddComponent<engine::ParticleSystem>();
    m.particles->main.playOnAwake = false;
    // Emitted by hand, since playOnAwake is off: the exit check needs live particles, or a count
    // of zero would prove nothing.
    m.particles->Emit(5);
    m.body->SetEnabled(false);
    m.inactiveChild->SetEnabled(false);
    m.animator->SetEnabled(false);
    return m;
}

class MeshVisibilityTriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Physics::ResetSettings();
        // The layer names must be in place before a trigger is added, because it finds its target
        // layer by name.
        FarmParts::NameLayers();
        world.engine.AddSystem<engine::PhysicsWorld>();
    }
    // Layer names are shared by the whole process and one test wipes them, so they are put back
    // here for whatever runs next.
    void TearDown() override {
        engine::Physics::ResetSettings();
        FarmParts::NameLayers();
    }
    // The box is left at the origin with a plain collider; size and trigger flag are for the
    // component to set. The frame at the end lets it finish its setup before the caller reads
    // targetLayer or adds a mover.
    MeshVisibilityTrigger* AddTrigger() {
        engine::GameObject* go = world.engine.scene().CreateGameObject("VisibilityBox");
        go->AddComponent<engine::BoxCollider>();
        auto* t = go->AddComponent<MeshVisibilityTrigger>();
        world.Frame();
        return t;
    }
    playfieldtest::PlayfieldScene world;
};

// An obstacle entering the box shows everything of its tree, inactive parts included, with its
// animator on and its particles playing; leaving hides it and clears the particles at once.
TEST_F(MeshVisibilityTriggerTest, ObstacleShownInsideAndHiddenOutside) {
    testsupport::LogCapture log;
    MeshVisibilityTrigger* trigger = AddTrigger();
    EXPECT_EQ(trigger->targetLayer, FarmParts::kObstacleLayer);
    ASSERT_TRUE(trigger->trigger);
    EXPECT_TRUE(trigger->trigger->isTrigger());
    // A size of 10 around the origin reaches 5 units each way, so a mover at x = 30 is well
    // outside and one at x = 2 is inside.
    EXPECT_EQ(trigger->trigger->size(), Vector3(10.0f));
    Mover m = MakeMover(world.engine.scene(), "Crate", FarmParts::kObstacleLayer, {30, 0, 0});
    world.Frame();
    // Guards the later check for zero particles: the five emitted ones must still be alive before
    // the mover enters.
    ASSERT_GT(m.particles->particleCount(), 0);

    m.root->transform()->SetPosition(Vector3(2, 0, 0));
    // Two frames leave time for physics to find the new overlap and for the callback to reach the
    // trigger.
    world.Frame();
    world.Frame();
    EXPECT_TRUE(m.body->enabled());
    EXPECT_TRUE(m.inactiveChild->enabled());
    EXPECT_TRUE(m.animator->enabled());
    EXPECT_TRUE(m.particles->isPlaying());
    EXPECT_TRUE(log.Contains("[MeshVisibilityTrigger] Trigger Entered: Crate"));

    m.root->transform()->SetPosition(Vector3(30, 0, 0));
    world.Frame();
    world.Frame();
    EXPECT_FALSE(m.body->enabled());
    EXPECT_FALSE(m.inactiveChild->enabled());
    EXPECT_FALSE(m.animator->enabled());
    EXPECT_FALSE(m.particles->isPlaying());
    // Stopping alone would let particles already in the air live on, so a count of zero shows that
    // they were cleared as well.
    EXPECT_EQ(m.particles->particleCount(), 0);
    EXPECT_TRUE(log.Contains("[MeshVisibilityTrigger] Trigger Exited: Crate"));
}

TEST_F(MeshVisibilityTriggerTest, OtherLayersPassThroughUntouchedAndUnlogged) {
    testsupport::LogCapture log;
    AddTrigger();
    Mover m = MakeMover(world.engine.scene(), "Yolk", FarmParts::kPickupLayer, {30, 0, 0});
    world.Frame();
    // Moves to the centre of the box, where an obstacle would be shown, so only the layer can be
    // the reason that nothing happens.
    m.root->transform()->SetPosition(Vector3(0.0f));
    world.Frame();
    world.Frame();
    EXPECT_FALSE(m.body->enabled());
    EXPECT_FALSE(m.animator->enabled());
    EXPECT_FALSE(log.Contains("Trigger Entered"));
}

TEST_F(MeshVisibilityTriggerTest, MissingLayerLogsOnceAndNeverReacts) {
    testsupport::LogCapture log;
    // Wiped before the trigger is added, so its lookup by name fails and leaves -1, a number no
    // object's layer can have.
    engine::LayerMask::ResetLayerNames();
    MeshVisibilityTrigger* trigger = AddTrigger();
    EXPECT_EQ(trigger->targetLayer, -1);
    int lines = 0;
    // The whole text is compared and each match adds one, so a message repeated in later frames
    // would raise the count above 1.
    for (const auto& l : log.lines)
        lines += l.text == "[MeshVisibilityTrigger] Layer 'Obstacle' not found. Please define it in Tags & Layers.";
    EXPECT_EQ(lines, 1);
    // Created inside the box and still carrying the obstacle layer number: only the name is gone,
    // yet the trigger must not fall back on the number.
    Mover m = MakeMover(world.engine.scene(), "Crate", FarmParts::kObstacleLayer, {0, 0, 0});
    world.Frame();
    world.Frame();
    EXPECT_FALSE(m.body->enabled());
    EXPECT_FALSE(log.Contains("Trigger Entered"));
}

// Subclasses of the switched kinds, and a component of none of them.
class WavingAnimator : public engine::Animator {};
class SpareParticles : public engine::ParticleSystem {};
class Bystander : public engine::Component {};

// Whatever classes a tree mixes, in whatever order they are first met, the switch reaches exactly
// what the walks of each kind find: subclasses included, nothing else.
TEST(SetObjectVisibleTest, SwitchesExactlyWhatEachKindsWalkFinds) {
    playfieldtest::PlayfieldScene world;
    engine::Scene& s = world.engine.scene();
    // Builds a chain of root, child and a switched-off grandchild, each with the same set of
    // components. With subclassesFirst the objects are filled from the grandchild up (2, 1, 0) and
    // the derived classes are added before their bases, so a walk meets the types in another
    // order.
    auto tree = [&](const char* name, bool subclassesFirst) {
        engine::GameObject* root = s.CreateGameObject(name);
        engine::GameObject* child = s.CreateGameObject("Child", root->transform());
        engine::GameObject* off = s.CreateGameObject("Off", child->transform());
        off->SetActive(false);
        std::vector<engine::GameObject*> at = {root, child, off};
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* go = at[static_cast<std::size_t>(subclassesFirst ? 2 - i : i)];
            if (subclassesFirst) {
                go->AddComponent<WavingAnimator>();
                go->AddComponent<SpareParticles>()->main.playOnAwake = false;
            }
            go->AddComponent<Bystander>();
            go->AddComponent<engine::MeshRenderer>();
            go->AddComponent<engine::SkinnedMeshRenderer>();
            go->AddComponent<engine::Animator>();
            go->AddComponent<engine::ParticleSystem>()->main.playOnAwake = false;
        }
        return root;
    };
    // The list is built in full before the loop begins, so all three trees exist while each is
    // switched. The second plain tree follows the mixed one to show that meeting the subclasses
    // doesn't change how the base classes are treated afterwards.
    for (engine::GameObject* root : {tree("Plain", false), tree("Mixed", true), tree("Plain2", false)}) {
        SCOPED_TRACE(root->name());
        MeshVisibilityTrigger::SetObjectVisible(*root, false);
        // Collected once while hidden and used again after showing, so both checks cover the same
        // components. The argument true makes the walks include the inactive grandchild.
        std::vector<engine::Component*> off;
        for (auto* c : root->GetComponentsInChildren<engine::MeshRenderer>(true)) off.push_back(c);
        for (auto* c : root->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) off.push_back(c);
        for (auto* c : root->GetComponentsInChildren<engine::Animator>(true)) off.push_back(c);
        // A bystander is no renderer, animator or particle system, so it has to stay enabled while
        // the rest of the tree is hidden.
        for (auto* c : root->GetComponentsInChildren<Bystander>(true)) EXPECT_TRUE(c->enabled());
        for (engine::Component* c : off) EXPECT_FALSE(c->enabled()) << c->GetTypeName();
        MeshVisibilityTrigger::SetObjectVisible(*root, true);
        for (engine::Component* c : off) EXPECT_TRUE(c->enabled()) << c->GetTypeName();
        const auto particles = root->GetComponentsInChildren<engine::ParticleSystem>(true);
        // Three objects with one particle system each make 3; the mixed tree adds a SpareParticles
        // to each, which the base class walk also finds, making 6.
        EXPECT_EQ(particles.size(), root->name() == "Mixed" ? 6u : 3u);
        for (auto* p : particles) EXPECT_TRUE(p->isPlaying()) << p->GetTypeName();
    }
}

// ---- The two switch singletons ----

class TogglerTest : public ::testing::Test {
protected:
    engine::Scene& scene() { return world.engine.scene(); }
    playfieldtest::PlayfieldScene world;
};

TEST_F(TogglerTest, RendererTogglerSwitchesWhatItCachedOnly) {
    engine::GameObject* root = scene().CreateGameObject("Barn");
    engine::MeshRenderer* wall = Drawn(scene(), "Wall", root->transform());
    engine::GameObject* shed = scene().CreateGameObject("Shed", root->transform());
    engine::MeshRenderer* roof = Drawn(scene(), "Roof", shed->transform());
    shed->SetActive(false);
    auto* toggler = scene().CreateGameObject("Toggler")->AddComponent<MeshRendererToggler>();
    // The null target keeps its place: cachedRenderers has one list per target in the same order,
    // so entry 1 is empty rather than left out.
    toggler->targets = {root, nullptr};
    world.Frame();

    toggler->DisableAll();  // nothing cached yet
    EXPECT_TRUE(wall->enabled());
    toggler->CacheAllRenderers();
    ASSERT_EQ(toggler->cachedRenderers.size(), 2u);
    EXPECT_EQ(toggler->cachedRenderers[0].size(), 2u) << "inactive descendants included";
    EXPECT_TRUE(toggler->cachedRenderers[1].empty()) << "no target, no renderers";
    engine::MeshRenderer* later = Drawn(scene(), "Silo", root->transform());
    // The wall stays in the cache after its object is gone, so DisableAll has to pass over a dead
    // entry and still reach the roof. The frame completes the destruction; the wall pointer isn't
    // used after it.
    engine::Destroy(wall->gameObject());
    world.Frame();
    toggler->DisableAll();
    // The roof's object hangs under the inactive shed, but a renderer's enabled flag is separate
    // from that and is switched all the same.
    EXPECT_FALSE(roof->enabled());
    EXPECT_TRUE(later->enabled()) << "made after the cache";
    toggler->EnableAll();
    EXPECT_TRUE(roof->enabled());
}

TEST_F(TogglerTest, SetActiveAllOffThenOnRestoresObjectsAndRenderers) {
    engine::GameObject* a = scene().CreateGameObject("A");
    engine::GameObject* b = scene().CreateGameObject("B");
    b->SetActive(false);
    engine::MeshRenderer* r = Drawn(scene(), "R", nullptr);
    auto* manager = scene().CreateGameObject("Toggles")->AddComponent<ObjectToggleManagerGameScene>();
    // Null entries stand before and between real ones, so the checks on b and r also show that a
    // null doesn't end the loop early.
    manager->objectsToToggle = {a, nullptr, b};
    manager->targetRenderers = {nullptr, r};
    world.Frame();
    manager->SetActiveAll(false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(r->enabled());
    manager->SetActiveAll(true);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf()) << "whatever its state before";
    EXPECT_TRUE(r->enabled());
}

// The first component of each kind to be created keeps Instance; a later one gives way together
// with its whole object.
TEST_F(TogglerTest, SecondCopiesRemoveTheirObjects) {
    auto* toggler = scene().CreateGameObject("Toggler")->AddComponent<MeshRendererToggler>();
    auto* manager = scene().CreateGameObject("Toggles")->AddComponent<ObjectToggleManagerGameScene>();
    scene().CreateGameObject("Toggler2")->AddComponent<MeshRendererToggler>();
    scene().CreateGameObject("Toggles2")->AddComponent<ObjectToggleManagerGameScene>();
    world.Frame();
    EXPECT_EQ(MeshRendererToggler::Instance.get(), toggler);
    EXPECT_EQ(ObjectToggleManagerGameScene::Instance.get(), manager);
    // The search covers inactive objects too, so a copy that was merely switched off would still
    // be found and fail the check.
    EXPECT_FALSE(scene().FindIncludingInactive("Toggler2"));
    EXPECT_FALSE(scene().FindIncludingInactive("Toggles2"));
}

}  // namespace
