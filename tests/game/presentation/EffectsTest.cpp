/*
 * Checks the game's visual effects by their timing: obstacles that fade on the line from camera to
 * egg, the pick-up burst, the shards and shells of a crash, and the transparency of an object
 * tree. All tests but the last build a RunTestScene, place or trigger something, advance a set
 * number of frames and read back materials, particles or positions. The frame counts therefore
 * stand for the durations under test, at 60 frames to the second. Fades must change `_Alpha` on a
 * renderer's own material copies, so several checks confirm that the shared asset is still at 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleSystemRenderer.h"
#include "game/run/GameSessionManager.h"
#include "game/run/TriggerScore.h"
#include "game/presentation/EggScatter.h"
#include "game/presentation/PlayerYolkParticleSystemManager.h"
#include "game/presentation/RaycastCamera.h"
#include "game/presentation/SetTransparencyOnChildren.h"
#include "game/presentation/StopRotationOnCollisionParticleSystem.h"
#include "game/scene/AudioObjects.h"
#include "game/scene/EffectObjects.h"
#include "game/scene/RunScene.h"
#include "game/base/TimeManager.h"
#include "tests/game/run/RunTestScene.h"

using namespace game;
using engine::Vector3;

namespace {

// Reads whatever material the renderer holds now: the shared asset before a fade, the obstacle's
// own copy once it has faded.
float AlphaOf(engine::MeshRenderer* r) { return r->sharedMaterials()[0]->GetFloat("_Alpha"); }

// ---- Obstacle fading on the game camera ----

class ObstacleFadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<RunTestScene>();
        camera = scene->Find("MainCamera");
        egg = scene->Find("EggBody");
        fading = camera->GetComponent<RaycastCamera>();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // `fading` without checking it.
        ASSERT_NE(fading, nullptr);
        asset = std::make_shared<engine::Material>(engine::Shader::Lit(), "Barn");
        // Stands off the line but shares the material asset, so a fade written to the asset
        // instead of a copy would show here.
        twin = MakeObstacle("Twin", Vector3(40, 0, 40));
    }

    // An obstacle as the field builds them: the collider on the root, the mesh on a child.
    engine::GameObject* MakeObstacle(const char* name, const Vector3& at) {
        engine::GameObject* root = scene->engine.scene().CreateGameObject(name);
        root->transform()->SetPosition(at);
        // Layer and collider sit on the root while the renderer is on the child, so the fading has
        // to get from the object it hits to the meshes below it.
        root->SetLayer(engine::LayerMask::NameToLayer("Obstacle"));
        root->AddComponent<engine::BoxCollider>()->SetSize(Vector3(3, 3, 3));
        engine::GameObject* body = scene->engine.scene().CreateGameObject("Body", root->transform());
        body->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Box(Vector3(3.0f)));
        body->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(asset);
        return root;
    }
    // At t = 0 this is the camera, at 1 the egg, and above 1 a point beyond the egg. It uses the
    // positions at the time of the call, so a result goes stale if either one moves.
    Vector3 OnTheLine(float t) const {
        const Vector3 c = camera->transform()->position();
        return c + (egg->transform()->position() - c) * t;
    }
    // Relies on MakeObstacle giving the root its mesh object as first child.
    engine::MeshRenderer* Body(engine::GameObject* o) { return o->transform()->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame();
    }

    std::unique_ptr<RunTestScene> scene;
    engine::GameObject* camera = nullptr;
    engine::GameObject* egg = nullptr;
    RaycastCamera* fading = nullptr;
    std::shared_ptr<engine::Material> asset;
    engine::GameObject* twin = nullptr;
};

TEST_F(ObstacleFadingTest, FadesOutAfterHalfASecondInTheLineAndBackAfterLeavingIt) {
    engine::GameObject* wall = MakeObstacle("Wall", OnTheLine(0.5f));
    engine::MeshRenderer* body = Body(wall);

    Frames(27);  // 0.45 s in the line
    EXPECT_FALSE(fading->IsTransparent(wall));
    EXPECT_FLOAT_EQ(AlphaOf(body), 1.0f);
    Frames(6);   // 0.55 s: the fade has begun
    EXPECT_TRUE(fading->IsFading(wall));
    Frames(27);  // about halfway through the one-second fade
    // Sixty frames make 1.0 s, so the fade has run for half of its second: 1 - 0.7 * 0.5 = 0.65.
    // One frame changes alpha by about 0.012, so the tolerance covers roughly five frames.
    EXPECT_NEAR(AlphaOf(body), 0.65f, 0.06f);
    Frames(35);  // 1.58 s
    EXPECT_FLOAT_EQ(AlphaOf(body), 0.3f);
    EXPECT_FALSE(fading->IsFading(wall));
    EXPECT_TRUE(fading->IsTransparent(wall));
    EXPECT_NE(body->sharedMaterials()[0], asset) << "the obstacle fades its own copy";
    EXPECT_FLOAT_EQ(asset->GetFloat("_Alpha"), 1.0f) << "the shared asset stays opaque";
    EXPECT_FLOAT_EQ(AlphaOf(Body(twin)), 1.0f) << "another obstacle with the same material stays opaque";

    // Out of the line: half a second's wait, then a second and a half back to opaque.
    wall->transform()->SetPosition(Vector3(-40, 0, 40));
    // 0.45 s is still inside the wait, so the restore is pending and alpha has not moved.
    Frames(27);
    EXPECT_TRUE(fading->IsRestorePending(wall));
    EXPECT_FLOAT_EQ(AlphaOf(body), 0.3f);
    Frames(51);  // 0.8 s into the fade back
    EXPECT_NEAR(AlphaOf(body), 0.3f + 0.7f * (0.8f / 1.5f), 0.06f);
    // Now 123 frames, or 2.05 s, since the wall left: just past the 0.5 s wait plus the 1.5 s
    // fade.
    Frames(45);
    EXPECT_FLOAT_EQ(AlphaOf(body), 1.0f);
    EXPECT_FALSE(fading->IsTransparent(wall));
}

TEST_F(ObstacleFadingTest, OnlyAnUnbrokenStayCountsAndObstaclesBehindThePlayerFadeToo) {
    engine::GameObject* wall = MakeObstacle("Wall", OnTheLine(0.5f));
    // 29 frames are 0.48 s, just short of the half second that starts a fade.
    Frames(29);
    wall->transform()->SetPosition(Vector3(-40, 0, 40));
    Frames(1);
    // A negative hit time means that no timer is running for the obstacle.
    EXPECT_LT(fading->HitTime(wall), 0.0f) << "the timer is gone after one frame out of the line";
    wall->transform()->SetPosition(OnTheLine(0.5f));
    // Both stays together last 58 frames, or 0.97 s. A timer that survived the gap would have
    // started the fade by now.
    Frames(29);
    EXPECT_FALSE(fading->IsTransparent(wall));
    EXPECT_FLOAT_EQ(AlphaOf(Body(wall)), 1.0f);

    // Beyond the egg on the same line, still within 100 units of the camera.
    engine::GameObject* behind = MakeObstacle("Behind", OnTheLine(1.6f));
    // The first wall still stands at 0.5, so hits behind the nearest one have to count too. After
    // 0.67 s the fade is only 0.17 s old, yet the obstacle already reports itself transparent.
    Frames(40);
    EXPECT_TRUE(fading->IsTransparent(behind));
}

TEST_F(ObstacleFadingTest, ReturningDuringTheDelayCancelsTheRestoreAndPauseFreezesEverything) {
    engine::GameObject* wall = MakeObstacle("Wall", OnTheLine(0.5f));
    Frames(100);
    ASSERT_FLOAT_EQ(AlphaOf(Body(wall)), 0.3f);
    wall->transform()->SetPosition(Vector3(-40, 0, 40));
    // A quarter of a second, so the wall comes back while the restore is still waiting.
    Frames(15);
    ASSERT_TRUE(fading->IsRestorePending(wall));
    wall->transform()->SetPosition(OnTheLine(0.5f));
    Frames(1);
    EXPECT_FALSE(fading->IsRestorePending(wall));
    // Two seconds outlast the 0.25 s left of the wait plus the 1.5 s fade, so a restore that was
    // not really cancelled would have ended opaque.
    Frames(120);
    EXPECT_FLOAT_EQ(AlphaOf(Body(wall)), 0.3f) << "stays faded while in the line";

    // Paused: no timer, fade or delay moves.
    engine::GameObject* other = MakeObstacle("Other", OnTheLine(0.3f));
    Frames(10);
    const float timer = fading->HitTime(other);
    // Moved before the pause, so one obstacle is due to fade out and another to fade back while
    // time stands still.
    wall->transform()->SetPosition(Vector3(-40, 0, 40));
    TimeManager::Instance->PauseGame();
    Frames(120);
    EXPECT_FLOAT_EQ(fading->HitTime(other), timer);
    EXPECT_FALSE(fading->IsTransparent(other));
    EXPECT_FLOAT_EQ(AlphaOf(Body(wall)), 0.3f);
    TimeManager::Instance->ResumeGame();
    // 2.5 s of running time cover the full wait and fade back, which shows that the pause delayed
    // the restore without dropping it.
    Frames(150);
    EXPECT_FLOAT_EQ(AlphaOf(Body(wall)), 1.0f);
}

// An obstacle built where a destroyed one lived fades like any other, and the renderer cache
// forgets destroyed obstacles.
TEST_F(ObstacleFadingTest, AnObstacleRebuiltAtAFreedAddressFadesAndTheCacheForgetsTheDead) {
    engine::GameObject* wall = MakeObstacle("Wall", OnTheLine(0.5f));
    Frames(100);
    ASSERT_FLOAT_EQ(AlphaOf(Body(wall)), 0.3f);
    // Only the wall is counted: the twin was never on the line.
    EXPECT_EQ(fading->CachedRendererCount(), 1u);
    // Kept only to compare addresses and never dereferenced. State left under this pointer would
    // pass to a new obstacle at the same address and could make it look already faded.
    const void* freed = wall;
    engine::Destroy(wall);
    Frames(2);  // destroyed at the end of the first frame, forgotten in the second
    EXPECT_EQ(fading->CachedRendererCount(), 0u);

    // The allocator hands a freed block to the next object of its size; keep building until the
    // new obstacle stands exactly where the old one lived (address sanitizers never reuse one).
    engine::GameObject* rebuilt = nullptr;
    for (int i = 0; i < 64 && !rebuilt; ++i) {
        engine::GameObject* o = MakeObstacle("Wall", Vector3(-40, 0, 40));
        if (o == freed) {
            rebuilt = o;
        } else {
            engine::Destroy(o);
            // The destroyed candidate is released only as a frame ends, so without this step its
            // block could not be reused by the next one.
            Frames(1);
        }
    }
    // Whether the block comes back depends on what else the scene keeps allocated (and address
    // sanitizers never reuse one): without it, a fresh obstacle still has to fade.
    if (!rebuilt) rebuilt = MakeObstacle("Wall", Vector3(-40, 0, 40));
    rebuilt->transform()->SetPosition(OnTheLine(0.5f));
    Frames(100);
    EXPECT_FLOAT_EQ(AlphaOf(Body(rebuilt)), 0.3f);
    EXPECT_TRUE(fading->IsTransparent(rebuilt));
}

// ---- Pick-up burst ----

TEST(PickupEffectTest, APickupBurstsYolkAtTheEggAndPlaysItsSound) {
    RunTestScene s;
    PlayerYolkParticleSystemManager& effect = *PlayerYolkParticleSystemManager::Instance;
    ASSERT_TRUE(effect.scorePickupEffect);
    ASSERT_TRUE(effect.pickupEffectAudioSource);
    engine::ParticleSystem& burst = *effect.scorePickupEffect;
    EXPECT_EQ(effect.pickupEffectAudioSource->outputAudioMixerGroup, AudioObjects::Group("SFX"));
    EXPECT_EQ(burst.particleCount(), 0);

    engine::GameObject* pickup = s.engine.scene().CreateGameObject("Pickup");
    RunScene::AddTriggerScore(*pickup);
    // Calls the trigger handler directly with the egg's collider, so the test does not depend on
    // the physics bringing the two together.
    pickup->GetComponent<TriggerScore>()->OnTriggerEnter(*s.Find("EggBody")->GetComponent<engine::Collider>());
    s.Frame();
    EXPECT_EQ(burst.particleCount(), 18);
    EXPECT_TRUE(effect.pickupEffectAudioSource->isPlaying());
    const Vector3 egg = s.Find("EggBody")->transform()->position();
    for (const engine::Particle& p : burst.particles()) EXPECT_LT(glm::length(p.position - egg), 1.5f);
    s.Run(1.0);
    EXPECT_EQ(burst.particleCount(), 0) << "a short burst";
    EXPECT_FALSE(burst.isPlaying());
}

// ---- The crash: shards that stop spinning where they land, shells thrown two seconds later ----

TEST(CrashEffectTest, ShardsStopSpinningOnTheirFirstLandingAndShellsFlyTwoSecondsLater) {
    RunTestScene s;
    s.PressStart();
    // The cap of 400 frames, under seven seconds, keeps the test from hanging if the run never
    // starts.
    for (int i = 0; i < 400 && !s.session().GetIsRunning(); ++i) s.Frame();
    ASSERT_TRUE(s.EndRunOnObstacle());
    const double crash = s.Now();
    engine::GameObject* shards = s.Find("ShellShards");
    ASSERT_NE(shards, nullptr);
    auto* ps = shards->GetComponent<engine::ParticleSystem>();
    auto* stopper = shards->GetComponent<StopRotationOnCollisionParticleSystem>();
    ASSERT_NE(stopper, nullptr);
    EXPECT_TRUE(shards->GetComponent<engine::AudioSource>() == nullptr);
    EXPECT_TRUE(shards->transform()->parent()->gameObject()->GetComponent<engine::AudioSource>()->isPlaying())
        << "the splat sounds";
    s.Frame();
    ASSERT_GT(ps->particleCount(), 0);
    EXPECT_EQ(shards->GetComponent<engine::ParticleSystemRenderer>()->renderMode, engine::ParticleSystemRenderMode::Mesh);
    // A copy, because the next frame updates the particles in place.
    const Vector3 spinBefore = ps->particles()[0].rotation3D;
    s.Frame();
    EXPECT_NE(ps->particles()[0].rotation3D, spinBefore) << "the shards spin in the air";

    // The component switches itself off at the first landing, so its enabled flag is the signal to
    // wait for, for three seconds at most.
    for (int i = 0; i < 180 && stopper->enabled(); ++i) s.Frame();
    ASSERT_FALSE(stopper->enabled()) << "switched off by the first landing";
    EXPECT_FALSE(ps->rotationOverLifetime.enabled);
    std::vector<Vector3> spins;
    for (const engine::Particle& p : ps->particles()) {
        // With the rotation module off, spin stored in each particle would still turn it, so that
        // has to be zero as well.
        EXPECT_EQ(p.angularVelocity3D, Vector3(0.0f));
        spins.push_back(p.rotation3D);
    }
    s.Frame();
    s.Frame();
    // The comparison goes by index, so it holds only if no shard has died or been added in these
    // two frames.
    ASSERT_EQ(ps->particles().size(), spins.size());
    for (std::size_t i = 0; i < spins.size(); ++i) EXPECT_EQ(ps->particles()[i].rotation3D, spins[i]) << i;

    // Five shell pieces, free objects with rigid bodies, thrown apart at two seconds.
    auto pieces = [&] {
        std::vector<engine::GameObject*> found;
        // Searches root objects only, so a piece parented to something else would not be counted.
        for (engine::GameObject* root : s.engine.scene().GetRootGameObjects())
            if (root->name() == "ShellPiece") found.push_back(root);
        return found;
    };
    // If the landing had taken longer than this, the check for no pieces at 1.95 s would come too
    // late to mean anything.
    ASSERT_LT(s.Now() - crash, 1.9);
    s.RunUntil(crash, 1.95);
    EXPECT_TRUE(pieces().empty());
    s.RunUntil(crash, 2.05);
    std::vector<engine::GameObject*> thrown = pieces();
    ASSERT_EQ(thrown.size(), 5u);
    std::vector<Vector3> starts;
    for (engine::GameObject* piece : thrown) starts.push_back(piece->transform()->position());
    s.Run(0.3);
    // A piece spawned at the explosion's rim gets next to no push; the nearest ones fly.
    float farthest = 0.0f;
    for (std::size_t i = 0; i < thrown.size(); ++i)
        farthest = std::max(farthest, glm::length(thrown[i]->transform()->position() - starts[i]));
    EXPECT_GT(farthest, 0.1f) << "pushed by the explosion";
    for (engine::GameObject* piece : thrown) EXPECT_NE(piece->GetComponent<engine::Rigidbody>(), nullptr);
}

// ---- Transparency of a whole object tree ----

TEST(TransparencyTest, ReplacesBelowFullOpacityAndGivesTheOwnMaterialsBackAtOne) {
    engine::Engine engine;
    auto asset = std::make_shared<engine::Material>(engine::Shader::Lit(), "Shared");
    auto replacement = std::make_shared<engine::Material>(engine::Shader::Unlit(), "SeeThrough");
    SetTransparencyOnChildren* fader = nullptr;
    std::vector<engine::MeshRenderer*> renderers;
    engine.LoadScene([&](engine::Scene& scene) {
        engine::GameObject* root = scene.CreateGameObject("Animal");
        fader = root->AddComponent<SetTransparencyOnChildren>();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* part = scene.CreateGameObject("Part", root->transform());
            part->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Box());
            auto* r = part->AddComponent<engine::MeshRenderer>();
            // Both slots hold the same asset, so a fader that treats only the first slot is caught
            // by the checks on the second.
            r->SetSharedMaterials({asset, asset});
            renderers.push_back(r);
        }
    });
    engine.Step(1.0 / 60);

    // Without a replacement only the renderers' own copies fade.
    fader->UpdateTransparency(0.4f);
    EXPECT_FLOAT_EQ(renderers[0]->sharedMaterials()[1]->GetFloat("_Alpha"), 0.4f);
    EXPECT_FLOAT_EQ(asset->GetFloat("_Alpha"), 1.0f);
    // Nothing was swapped, so there is nothing to save for later.
    EXPECT_TRUE(fader->originalMaterials.empty());

    fader->replacementMaterial = replacement;
    // These are already the renderer's own copies, left at 0.4 by the first fade, and not the
    // asset. They are what full opacity has to bring back.
    const auto own = renderers[0]->sharedMaterials();
    fader->UpdateTransparency(0.0f);
    for (engine::MeshRenderer* r : renderers) {
        EXPECT_EQ(r->shadowCastingMode, engine::ShadowCastingMode::Off);
        ASSERT_EQ(r->sharedMaterials().size(), 2u);
        for (const auto& m : r->sharedMaterials()) {
            EXPECT_EQ(m->shader(), replacement->shader());
            EXPECT_NE(m, replacement) << "copies, not the asset";
            EXPECT_FLOAT_EQ(m->GetFloat("_Alpha"), 0.0f);
        }
    }
    fader->UpdateTransparency(0.5f);
    // Shadows go off at alpha 0 and return as soon as the object is partly visible.
    EXPECT_EQ(renderers[0]->shadowCastingMode, engine::ShadowCastingMode::On);
    EXPECT_FLOAT_EQ(renderers[0]->sharedMaterials()[0]->GetFloat("_Alpha"), 0.5f);
    // One entry for each renderer, still the set saved by the first swap. Saving again here would
    // store the see-through copies as originals, and full opacity would then restore the wrong
    // materials.
    EXPECT_EQ(fader->originalMaterials.size(), 2u);

    fader->UpdateTransparency(1.0f);
    EXPECT_TRUE(fader->originalMaterials.empty());
    EXPECT_EQ(renderers[0]->sharedMaterials(), own) << "the first saved materials come back";
    // The saved copies went in at 0.4, so putting them back is not enough: their alpha has to be
    // raised to 1 as well.
    EXPECT_FLOAT_EQ(own[0]->GetFloat("_Alpha"), 1.0f);
    EXPECT_FLOAT_EQ(renderers[1]->sharedMaterials()[0]->GetFloat("_Alpha"), 1.0f);
    EXPECT_FLOAT_EQ(replacement->GetFloat("_Alpha"), 1.0f);
}

}  // namespace
