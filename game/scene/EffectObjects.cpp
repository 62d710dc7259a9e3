/*
 * Adds effects and decorations to a run scene that is already built: the pick-up burst, the crash
 * debris, the fading of obstacles, the menu's clock and animals, and the pulsing pause caption.
 * Build hands each step the references it needs, and a step whose objects are missing leaves its
 * effect out. Most objects are made at once, but the crash debris is deferred: its step replaces
 * the hatching manager's prefab with one that calls the old builder and adds to the result.
 * Materials and meshes come from static caches, so they are shared between objects and outlive a
 * scene.
 */
#include "game/scene/EffectObjects.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleSystemRenderer.h"
#include "game/base/CustomLogger.h"
#include "game/presentation/AnimationRandomizerCountGetter.h"
#include "game/presentation/BeatAnimationTrigger.h"
#include "game/presentation/ClockHands.h"
#include "game/presentation/EggParticleExplosion.h"
#include "game/presentation/EggScatter.h"
#include "game/presentation/ParticleRepeater.h"
#include "game/presentation/PlayerYolkParticleSystemManager.h"
#include "game/presentation/RandomAnimationEnabler.h"
#include "game/presentation/RandomXMovement.h"
#include "game/presentation/RaycastCamera.h"
#include "game/presentation/SmoothCircularWander.h"
#include "game/presentation/SoundPlayer.h"
#include "game/presentation/StopRotationOnCollisionParticleSystem.h"
#include "game/presentation/UnscaledAnimator.h"
#include "game/presentation/VerticalMoveCoroutine.h"
#include "game/presentation/EggHatchingManager.h"
#include "game/scene/AudioObjects.h"

namespace game {

using engine::AnimationCurve;
using engine::Axis;
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr const char* kCaller = "EffectObjects";

const Color kShell(1.0f, 0.97f, 0.9f);
const Color kYolk(1.0f, 0.78f, 0.12f);
const Color kChick(1.0f, 0.88f, 0.3f);
const Color kBeak(0.95f, 0.5f, 0.1f);
const Color kHen(0.93f, 0.9f, 0.85f);
const Color kComb(0.85f, 0.15f, 0.12f);
const Color kWood(0.45f, 0.3f, 0.18f);
const Color kFace(0.98f, 0.96f, 0.88f);
const Color kHands(0.15f, 0.15f, 0.18f);
const Color kSecondHand(0.85f, 0.15f, 0.12f);

// Returns one shared material per colour, so changing a returned material changes all parts
// painted with it. The key holds red, green, blue and the unlit flag but not alpha, so colours
// that differ only in alpha get the same material.
std::shared_ptr<engine::Material> Paint(const Color& c, bool unlit = false) {
    static std::map<std::tuple<float, float, float, bool>, std::shared_ptr<engine::Material>> cache;
    const auto key = std::make_tuple(c.r, c.g, c.b, unlit);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto m = std::make_shared<engine::Material>(unlit ? engine::Shader::Unlit() : engine::Shader::Lit(), "Effect");
    m->SetColor(c);
    cache.emplace(key, m);
    return m;
}

// A soft round sprite for billboard particles: white, opaque in the middle and fading to nothing
// at the rim, so the particle's own colour shows as a glowing dot, never a square.
std::shared_ptr<engine::Material> SoftDot() {
    // The function runs once, at the first call; later calls return the same material.
    static std::shared_ptr<engine::Material> material = [] {
        constexpr int kSize = 64;
        auto t = std::make_shared<engine::Texture2D>(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Maps pixel centres to the range -1 to 1, so the dot is symmetric: column 0 gives
                // -0.984 and column 63 gives 0.984.
                const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f, dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Full strength up to a distance of 0.35, then a straight fall to 0 at distance 1.
                // At 0.675 it is 0.5. The corners lie at about 1.39 and would go negative without
                // the clamp.
                const float a = std::clamp(1.0f - (d - 0.35f) / 0.65f, 0.0f, 1.0f);
                // The smoothstep formula rounds both ends of the fall, for example 0.25 becomes
                // about 0.16 while 0.5 stays 0.5. The colour remains white even where alpha is 0,
                // so filtering between pixels brings no dark rim.
                t->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)));
            }
        // Keeps filtering at an edge from mixing in pixels of the opposite edge.
        t->wrapMode = engine::TextureWrapMode::Clamp;
        t->Apply();
        auto m = std::make_shared<engine::Material>(engine::Shader::Unlit(), "SoftDot");
        m->SetMainTexture(t);
        // The fading rim has to be blended over what is already drawn, so the material goes with
        // the transparent ones.
        m->SetRenderQueue(engine::Material::kQueueTransparent);
        return m;
    }();
    return material;
}

// Builds a mesh on the first request for a key and returns the same one afterwards. The cache is a
// static of the template, and each lambda has its own type, so there is one cache per call site. A
// key therefore has to tell apart the meshes made at one place, such as the three shards or the
// three clock hands.
template <class Make>
std::shared_ptr<engine::Mesh> Shared(const std::string& key, Make make) {
    static std::map<std::string, std::shared_ptr<engine::Mesh>> cache;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Called at once or not at all, and never stored, so callers may pass a lambda that captures
    // their locals by reference.
    auto mesh = make();
    cache.emplace(key, mesh);
    return mesh;
}

// Position and angles are relative to the parent. Callers that have a world position set it
// afterwards on the returned object.
GameObject* Model(Scene& s, Transform* parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                  const Color& color, const Vector3& position, const Vector3& euler = Vector3(0.0f)) {
    GameObject* go = s.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(euler);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Paint(color));
    return go;
}

// Three sizes of flat shell shard.
Vector3 ShardSize(int variant) {
    // Variants 0, 1 and 2 are 0.3, 0.38 and 0.46 wide, with a depth of three quarters of that.
    // Higher numbers start again, so 3 has the size of 0. Variants should not be negative, as the
    // remainder would then be negative too.
    const float w = 0.3f + 0.08f * static_cast<float>(variant % 3);
    return Vector3(w, 0.05f, w * 0.75f);
}

std::shared_ptr<engine::Mesh> ShardMesh(int variant) {
    // The key uses the same remainder as ShardSize, so equal keys mean equal sizes.
    return Shared("shard" + std::to_string(variant % 3), [&] { return engine::Primitives::Box(ShardSize(variant), kShell); });
}

// ---- Yolk pick-up burst, riding on the egg ----

void BuildYolkBurst(Scene& s, GameObject* egg) {
    if (!egg) {
        CustomLogger::Log(kCaller, "No egg; no pick-up effect.");
        return;
    }
    GameObject* go = s.CreateGameObject("PlayerYolkParticleSystemManager", egg->transform());
    // The offset is relative to the egg, so the emitter moves along with it.
    go->transform()->SetLocalPosition(Vector3(0, 0.9f, 0));
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main.duration = 0.3f;
    ps->main.loop = false;
    // The burst has to wait for a pick-up, so the system must not start with the scene.
    ps->main.playOnAwake = false;
    ps->main.startLifetime = engine::MinMaxCurve(0.45f, 0.7f);
    ps->main.startSpeed = engine::MinMaxCurve(3.0f, 5.5f);
    ps->main.startSize = engine::MinMaxCurve(0.3f, 0.55f);
    ps->main.startColor = engine::MinMaxGradient(kYolk, Color(1.0f, 0.95f, 0.55f));
    ps->main.gravityModifier = 1.2f;
    // Particles already emitted stay where they were thrown while the egg moves on. In local space
    // the whole cloud would travel with it.
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps->main.maxParticles = 64;
    ps->emission.rateOverTime = engine::MinMaxCurve(0.0f);
    // The rate over time is 0, so a play emits just these 18 particles at its start. They live 0.7
    // seconds at most, and the limit of 64 has room for three bursts at once, which make 54.
    ps->emission.bursts = {engine::ParticleBurst{0.0f, 18, 1, 0.01f}};
    ps->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
    ps->shape.radius = 0.3f;
    // The dot is white, so the start colour above decides what is seen.
    go->AddComponent<engine::ParticleSystemRenderer>()->SetSharedMaterial(SoftDot());
    auto* manager = go->AddComponent<PlayerYolkParticleSystemManager>();
    manager->pickupEffectAudioSource = AudioObjects::AddSource(*go, "pickup", "SFX", 0.8f);
}

// ---- Shell scatter of the crash ----

// Eggshell shards that burst from the crash, spin, and stop spinning where they land.
void AddShellShards(Scene& s, GameObject& scatter) {
    GameObject* go = s.CreateGameObject("ShellShards", scatter.transform());
    go->transform()->SetLocalPosition(Vector3(0, 0.2f, 0));
    go->transform()->SetLocalEulerAngles(Vector3(-90, 0, 0));  // the cone opens upwards
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main.duration = 0.2f;
    ps->main.loop = false;
    // The longest life is 8 seconds, shorter than the 10 that the slab from AddShellGround lasts.
    // Raise both together, or late shards lose their ground.
    ps->main.startLifetime = engine::MinMaxCurve(6.0f, 8.0f);
    ps->main.startSpeed = engine::MinMaxCurve(3.0f, 6.0f);
    ps->main.startSize = engine::MinMaxCurve(0.8f, 1.3f);
    ps->main.gravityModifier = 1.0f;
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps->main.maxParticles = 32;
    ps->emission.rateOverTime = engine::MinMaxCurve(0.0f);
    ps->emission.bursts = {engine::ParticleBurst{0.0f, 14, 1, 0.01f}};
    ps->shape.shapeType = engine::ParticleSystemShapeType::Cone;
    ps->shape.angle = 55.0f;
    ps->shape.radius = 0.3f;
    ps->rotationOverLifetime.enabled = true;
    ps->rotationOverLifetime.separateAxes = true;
    // The ranges run equally far to both sides of zero, so shards spin either way, about all three
    // axes.
    ps->rotationOverLifetime.x = engine::MinMaxCurve(-400.0f, 400.0f);
    ps->rotationOverLifetime.y = engine::MinMaxCurve(-300.0f, 300.0f);
    ps->rotationOverLifetime.z = engine::MinMaxCurve(-400.0f, 400.0f);
    ps->collision.enabled = true;
    // The field is a bit mask, hence the shift. Shards collide with the effects layer alone and
    // pass through the field and its obstacles.
    ps->collision.collidesWith = 1 << EffectObjects::kEffectsLayer;
    ps->collision.bounce = 0.2f;
    ps->collision.dampen = 0.6f;
    // A small collision radius lets the flat shards settle close to the slab instead of hovering
    // above it.
    ps->collision.radiusScale = 0.1f;
    // The component that stops the spin, added last, depends on being told about collisions.
    ps->collision.sendCollisionMessages = true;
    go->AddComponent<engine::ParticleSystemRenderer>();
    auto* explosion = go->AddComponent<EggParticleExplosion>();
    // The renderer above gets no mesh or material here; the explosion component receives both,
    // together with the system.
    explosion->eggParticleSystem = ps;
    explosion->eggMeshes = {ShardMesh(0), ShardMesh(1), ShardMesh(2)};
    // White, because the shard meshes are already built with the shell colour and need no further
    // tint.
    explosion->eggMaterial = Paint(Color(1, 1, 1));
    go->AddComponent<StopRotationOnCollisionParticleSystem>();
}

// The ground the shells and shards land on: a slab under the crash point that only the effects
// layer sees, gone again after the pieces. (Short rays of the physics world miss large boxes now
// and then, so it is a small slab where it is needed rather than one under the whole field.)
void AddShellGround(Scene& scene, const Vector3& crash) {
    // The height of the crash is ignored: a slab 1 high centred at -0.5 has its top at y 0. It
    // reaches 12 units from the crash along x and z, well beyond the scatter radius of 3.
    GameObject* ground = scene.CreateGameObject("ShellGround");
    ground->SetLayer(EffectObjects::kEffectsLayer);
    ground->transform()->SetPosition(Vector3(crash.x, -0.5f, crash.z));
    ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(24.0f, 1.0f, 24.0f));
    // The slab has no parent, so removing the scatter does not remove it; this timer does. Ten
    // seconds outlast both the shards and the shell pieces, which are destroyed after 8.
    scene.Destroy(ground, 10.0f);
}

// Swaps the prefab now; the function inside runs when the manager instantiates it at the crash.
// Call this once per manager, since a second call would wrap the wrapped prefab and add the debris
// twice.
void WrapEggScatter(EggHatchingManager* hatching, GameObject* eggBody) {
    if (!hatching) {
        CustomLogger::Log(kCaller, "No EggHatchingManager; the crash throws no shells.");
        return;
    }
    engine::LayerMask::SetLayerName(EffectObjects::kEffectsLayer, EffectObjects::kEffectsLayerName);
    // The last argument is true for all layers but the effects layer itself. Shell pieces can
    // therefore land on the slab and touch each other, but cannot push the egg or anything else on
    // another layer. The setting belongs to the physics world, not to one scatter.
    for (int layer = 0; layer < engine::LayerMask::kLayerCount; ++layer)
        engine::Physics::IgnoreLayerCollision(EffectObjects::kEffectsLayer, layer, layer != EffectObjects::kEffectsLayer);

    // The run's broken shell stays as it is; the scatter, its shards and its splat come on top.
    const engine::Prefab original = hatching->eggScatterPrefab;
    // The builder runs much later, when the egg's body may be gone. A Ref can be tested at that
    // time, where a plain pointer could dangle.
    const engine::Ref<GameObject> egg = eggBody;
    // The old prefab is captured as a copy. Reading it from the manager inside the builder would
    // find this new prefab there, and the builder would call itself without end.
    hatching->eggScatterPrefab = engine::Prefab("EggScatter", [original, egg](Scene& scene, Transform* parent) {
        GameObject* root = original ? original.builder()(scene, parent) : scene.CreateGameObject("EggScatter", parent);
        // If the old builder made nothing, that result is passed on and no debris is added.
        if (!root) return root;
        // Built where the egg broke.
        if (egg) AddShellGround(scene, egg->transform()->position());
        auto* splat = AudioObjects::AddSource(*root, "splat", "SFX");
        // The source is created together with the scatter, so playing on awake means playing at
        // the crash.
        splat->playOnAwake = true;
        AddShellShards(scene, *root);
        auto* scatter = root->AddComponent<EggScatter>();
        // Five pieces from three sizes: 0, 1, 2 and then 0 and 1 again. These are prefabs, so no
        // piece exists yet.
        for (int i = 0; i < 5; ++i) scatter->eggShellPrefabs.push_back(EffectObjects::ShellPiece(i));
        scatter->scatterCenter = root;
        scatter->scatterRadius = 3.0f;
        return root;
    });
}

// ---- Obstacle fading on the game camera ----

void BuildObstacleFading(GameObject* camera, GameObject* egg) {
    if (!camera || !egg) {
        CustomLogger::Log(kCaller, "No game camera or egg; obstacles do not fade.");
        return;
    }
    auto* fading = camera->AddComponent<RaycastCamera>();
    fading->target = egg;
    // The layer is looked up by name at this moment, so it must have been named before the effects
    // are built.
    fading->obstacleLayer = engine::LayerMask(engine::LayerMask::GetMask("Obstacle"));
}

// ---- Menu decorations ----

std::shared_ptr<engine::AnimatorController> PulseController() {
    // One trigger drives this controller. It leads from any state into Pulse, and the end of that
    // clip leads back to Rest, which holds the scale at 1.
    auto rest = std::make_shared<engine::AnimationClip>("Rest");
    rest->LocalScale("", AnimationCurve::Constant(0.0f, 0.1f, 1.0f));
    auto pulse = std::make_shared<engine::AnimationClip>("Pulse");
    // A quick swell and a slower fall: 0.08 seconds up to 1.12, then 0.17 seconds back to 1.
    pulse->LocalScale("", AnimationCurve(std::vector<engine::Keyframe>{{0.0f, 1.0f}, {0.08f, 1.12f}, {0.25f, 1.0f}}));
    auto c = std::make_shared<engine::AnimatorController>("BeatPulse");
    c->AddState("Rest", rest).AddState("Pulse", pulse).AddTrigger("BeatTrigger");
    c->AddAnyStateTransition("Pulse").OnTrigger("BeatTrigger");
    // The exit time is a fraction of the clip, so 1 means after the full 0.25 seconds.
    c->AddTransition("Pulse", "Rest").AtExitTime(1.0f);
    return c;
}

// A standing clock that shows the local time, pulses and ticks on the beat.
void BuildClock(Scene& s, Transform* menu, const Vector3& at, const Vector3& viewer) {
    GameObject* clock = s.CreateGameObject("MenuClock", menu);
    clock->transform()->SetPosition(at);
    // The face's front (local -x) looks at the menu camera, so the hands turn clockwise for it.
    const Vector3 away = at - viewer;
    // Turns local +x along the line from viewer to clock, so that -x faces the viewer. With the
    // clock straight ahead along +z, away is (0, 0, 5) and the angle atan2(-5, 0) is -90 degrees.
    // Height is left out, which keeps the clock upright. The angle is computed once and does not
    // follow the camera.
    clock->transform()->SetEulerAngles(Vector3(0, std::atan2(-away.z, away.x) * engine::Mathf::Rad2Deg, 0));
    Model(s, clock->transform(), "Post", Shared("clockPost", [] { return engine::Primitives::Box(Vector3(0.2f, 2.2f, 0.2f)); }),
          kWood, Vector3(0, 1.1f, 0));

    // The head is separate from the post because the animator sits on it: the pulse scales rim,
    // face and hands while the post keeps its size. Its rim reaches down to 2.05, a little below
    // the post's top at 2.2, so no gap shows.
    GameObject* head = s.CreateGameObject("ClockHead", clock->transform());
    head->transform()->SetLocalPosition(Vector3(0, 2.9f, 0));
    Model(s, head->transform(), "Rim", Shared("clockRim", [] { return engine::Primitives::Cylinder(0.85f, 0.2f, 20); }),
          kWood, Vector3(0.04f, 0, 0), Vector3(0, 0, 90));
    // Both cylinders are turned by 90 degrees so that their axes lie along x. The face's front is
    // at x -0.11 and the rim's at -0.06, so the face stands out by 0.05.
    Model(s, head->transform(), "Face", Shared("clockFace", [] { return engine::Primitives::Cylinder(0.75f, 0.22f, 20); }),
          kFace, Vector3(0, 0, 0), Vector3(0, 0, 90));
    // The pivot sits on the clock's axis and the blade is shifted along it, so turning the pivot
    // swings the hand about the centre. The hour blade, 0.42 long, runs from 0.05 below the pivot
    // to 0.37 above. The offsets bring each later hand 0.02 closer to the viewer, and the first
    // one already clears the face.
    auto hand = [&](const char* name, float length, float width, float offset, const Color& color) {
        GameObject* pivot = s.CreateGameObject(name, head->transform());
        pivot->transform()->SetLocalPosition(Vector3(-0.13f - offset, 0, 0));
        Model(s, pivot->transform(), "Blade",
              Shared(std::string("hand") + name, [&] { return engine::Primitives::Box(Vector3(0.03f, length, width)); }), color,
              Vector3(0, length * 0.5f - 0.05f, 0));
        return pivot;
    };
    auto* hands = head->AddComponent<ClockHands>();
    hands->hourHand = hand("HourHand", 0.42f, 0.09f, 0.0f, kHands);
    hands->minuteHand = hand("MinuteHand", 0.62f, 0.06f, 0.02f, kHands);
    hands->secondHand = hand("SecondHand", 0.66f, 0.025f, 0.04f, kSecondHand);

    auto* animator = head->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = PulseController();
    // The animator and the audio source share this object with the beat components, and each is
    // added before the component that follows it here.
    head->AddComponent<BeatAnimationTrigger>();
    AudioObjects::AddSource(*head, "beat_tick", "SFX", 1.0f);
    head->AddComponent<SoundPlayer>();
}

// The origin is at the feet: the body's radius equals its height above it. The chick faces +z, and
// the beak's cone is tipped by 90 degrees to point that way.
GameObject* Chick(Scene& s, Transform* parent, const std::string& name, const Vector3& at) {
    GameObject* chick = s.CreateGameObject(name, parent);
    chick->transform()->SetLocalPosition(at);
    Model(s, chick->transform(), "Body", Shared("chickBody", [] { return engine::Primitives::Sphere(0.28f, 10, 7); }), kChick,
          Vector3(0, 0.28f, 0));
    Model(s, chick->transform(), "Head", Shared("chickHead", [] { return engine::Primitives::Sphere(0.17f, 10, 7); }), kChick,
          Vector3(0, 0.6f, 0.12f));
    Model(s, chick->transform(), "Beak", Shared("chickBeak", [] { return engine::Primitives::Cone(0.06f, 0.14f, 6); }), kBeak,
          Vector3(0, 0.6f, 0.3f), Vector3(90, 0, 0));
    return chick;
}

// The clips address a child by the name "Body", so BuildHen has to use the same name. Peck turns
// that child and Hop lifts it.
std::shared_ptr<engine::AnimatorController> HenController() {
    const float lean = 0.0f;
    auto idle = std::make_shared<engine::AnimationClip>("Idle", true);
    idle->LocalEulerAngles("Body", Axis::X, AnimationCurve::Constant(0.0f, 1.0f, lean));
    auto peck = std::make_shared<engine::AnimationClip>("Peck", true);
    // Down by 35 degrees and back within half a second. The flat part up to 1.4 seconds is a pause
    // before the next peck; Hop ends in the same way.
    peck->LocalEulerAngles("Body", Axis::X,
                           AnimationCurve(std::vector<engine::Keyframe>{{0.0f, 0.0f}, {0.25f, 35.0f}, {0.5f, 0.0f}, {1.4f, 0.0f}}));
    auto hop = std::make_shared<engine::AnimationClip>("Hop", true);
    hop->LocalPosition("Body", Axis::Y,
                       AnimationCurve(std::vector<engine::Keyframe>{{0.0f, 0.0f}, {0.2f, 0.35f}, {0.4f, 0.0f}, {1.1f, 0.0f}}));
    auto c = std::make_shared<engine::AnimatorController>("Hen");
    c->AddState("Idle", idle).AddState("Peck", peck).AddState("Hop", hop);
    c->AddTrigger("RandomizeTrigger").AddInteger("RandomChoice", 0);
    // The trigger and the number must both match, so the number has to be set before the trigger
    // fires. The value 2 pecks and 3 hops; other values start neither.
    c->AddAnyStateTransition("Peck").OnTrigger("RandomizeTrigger").WhenInt("RandomChoice", engine::AnimatorConditionMode::Equals, 2);
    c->AddAnyStateTransition("Hop").OnTrigger("RandomizeTrigger").WhenInt("RandomChoice", engine::AnimatorConditionMode::Equals, 3);
    return c;
}

// A hen that strolls about the nest, pecking or hopping as it chose when the menu appeared.
void BuildHen(Scene& s, Transform* menu, const Vector3& at) {
    GameObject* hen = s.CreateGameObject("MenuHen", menu);
    hen->transform()->SetPosition(at);
    // An empty level between the hen and its parts. The clips change this object's local pose
    // while the stroll moves the hen itself, so the two do not overwrite each other.
    GameObject* body = s.CreateGameObject("Body", hen->transform());
    Model(s, body->transform(), "Torso", Shared("henTorso", [] { return engine::Primitives::Sphere(0.45f, 12, 8); }), kHen,
          Vector3(0, 0.5f, 0));
    Model(s, body->transform(), "Head", Shared("henHead", [] { return engine::Primitives::Sphere(0.24f, 10, 7); }), kHen,
          Vector3(0, 1.0f, 0.3f));
    Model(s, body->transform(), "Comb", Shared("henComb", [] { return engine::Primitives::Box(Vector3(0.06f, 0.16f, 0.22f)); }),
          kComb, Vector3(0, 1.27f, 0.3f));
    Model(s, body->transform(), "Beak", Shared("henBeak", [] { return engine::Primitives::Cone(0.07f, 0.18f, 6); }), kBeak,
          Vector3(0, 1.0f, 0.58f), Vector3(90, 0, 0));
    // The animator goes on the parent of "Body", where the path in the clips starts.
    auto* animator = hen->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = HenController();
    hen->AddComponent<AnimationRandomizerCountGetter>()->animationCount = 2;
    hen->AddComponent<RandomAnimationEnabler>();
    auto* stroll = hen->AddComponent<RandomXMovement>();
    stroll->moveRadius = 1.5f;
    stroll->moveSpeed = 0.5f;
}

// Chicks wandering in circles around the nest.
void BuildChicks(Scene& s, Transform* menu, const Vector3& center) {
    GameObject* yard = s.CreateGameObject("ChickYard", menu);
    yard->transform()->SetPosition(center);
    for (int i = 0; i < 3; ++i) {
        // A step of 2.1 radians is about 120 degrees, which spreads the three chicks almost evenly
        // on a circle of radius 1.6. The second one starts at about (-0.81, 1.38) from the centre.
        const float a = static_cast<float>(i) * 2.1f;
        GameObject* chick = Chick(s, yard->transform(), "Chick" + std::to_string(i),
                                  Vector3(std::cos(a) * 1.6f, 0, std::sin(a) * 1.6f));
        auto* wander = chick->AddComponent<SmoothCircularWander>();
        wander->moveRadius = 2.2f;
        // Speeds of 0.6, 0.75 and 0.9 keep the chicks from moving in step.
        wander->moveSpeed = 0.6f + 0.15f * static_cast<float>(i);
        wander->directionChangeSpeed = 90.0f;
    }
}

// A golden yolk floating up and down, sparkling every two seconds.
void BuildFloatingYolk(Scene& s, Transform* menu, const Vector3& at) {
    GameObject* yolk = Model(s, menu, "FloatingYolk", Shared("floatingYolk", [] { return engine::Primitives::Sphere(0.4f, 14, 9); }),
                             kYolk, Vector3(0.0f));
    // Model takes a local position, but the given point is in world space, so it is set here
    // instead.
    yolk->transform()->SetPosition(at);
    auto* bob = yolk->AddComponent<VerticalMoveCoroutine>();
    bob->moveAmount = 0.5f;
    bob->moveTime = 1.2f;

    // A child of the yolk, so the emitter bobs along with it.
    GameObject* sparkle = s.CreateGameObject("Sparkle", yolk->transform());
    auto* ps = sparkle->AddComponent<engine::ParticleSystem>();
    ps->main.duration = 0.2f;
    ps->main.loop = false;
    // The repeater added below is what plays the system. A burst lives 0.8 seconds at most, so it
    // is gone before the next one two seconds later.
    ps->main.playOnAwake = false;
    ps->main.startLifetime = engine::MinMaxCurve(0.5f, 0.8f);
    ps->main.startSpeed = engine::MinMaxCurve(1.0f, 2.0f);
    ps->main.startSize = engine::MinMaxCurve(0.18f, 0.3f);
    ps->main.startColor = engine::MinMaxGradient(Color(1.0f, 0.97f, 0.7f), Color(1.0f, 1.0f, 1.0f, 0.8f));
    ps->main.maxParticles = 24;
    ps->emission.rateOverTime = engine::MinMaxCurve(0.0f);
    ps->emission.bursts = {engine::ParticleBurst{0.0f, 10, 1, 0.01f}};
    ps->shape.shapeType = engine::ParticleSystemShapeType::Sphere;
    ps->shape.radius = 0.45f;
    sparkle->AddComponent<engine::ParticleSystemRenderer>()->SetSharedMaterial(SoftDot());
    sparkle->AddComponent<ParticleRepeater>();
}

void BuildMenuDecorations(Scene& s, GameObject* menuRoot, GameObject* menuCamera) {
    if (!menuRoot || !menuCamera) {
        CustomLogger::Log(kCaller, "No 3D menu; the menu has no decorations.");
        return;
    }
    Transform* menu = menuRoot->transform();
    // The camera's position is read now to aim the clock, so the menu camera must already be in
    // place.
    BuildClock(s, menu, Vector3(-1.2f, 0, -8.5f), menuCamera->transform()->position());
    BuildChicks(s, menu, Vector3(2.0f, 0, -10.0f));
    BuildHen(s, menu, Vector3(4.2f, 0, -7.5f));
    // The yolk hangs over the middle of the chick yard. Its underside starts at 0.9, above the
    // chicks' heads, which reach 0.77.
    BuildFloatingYolk(s, menu, Vector3(2.0f, 1.3f, -10.0f));
}

// ---- The pause caption pulses through the pause, on real time ----

void BuildPausePulse(GameObject* caption) {
    if (!caption) return;
    auto breathe = std::make_shared<engine::AnimationClip>("Breathe", true);
    // The first and last keys are equal, so the repeat shows no jump.
    breathe->LocalScale("", AnimationCurve(std::vector<engine::Keyframe>{{0.0f, 1.0f}, {0.6f, 1.08f}, {1.2f, 1.0f}}));
    auto c = std::make_shared<engine::AnimatorController>("PauseCaption");
    c->AddState("Breathe", breathe);
    caption->AddComponent<engine::Animator>()->runtimeAnimatorController = c;
    // A pause that stops game time would also stop an ordinary animator. This component works on
    // the one just added to the same object.
    caption->AddComponent<UnscaledAnimator>();
}

}  // namespace

// The variant is captured by value, since the prefab is kept and used after this call has
// returned.
engine::Prefab EffectObjects::ShellPiece(int variant) {
    return engine::Prefab("ShellPiece", [variant](Scene& s, Transform* parent) {
        GameObject* piece = Model(s, parent, "ShellPiece", ShardMesh(variant), kShell, Vector3(0.0f));
        piece->SetLayer(kEffectsLayer);
        // The same size function as for the mesh, so the collider fits the visible shard.
        piece->AddComponent<engine::BoxCollider>()->SetSize(ShardSize(variant));
        piece->AddComponent<engine::Rigidbody>();
        // Counted from the piece's own creation, so the pieces do not pile up over several
        // crashes.
        s.Destroy(piece, 8.0f);
        return piece;
    });
}

// The steps do not depend on each other's results. The cameras are tested here because their game
// object cannot be asked for through a null pointer; the step then receives null and logs what is
// left out.
void EffectObjects::Build(Scene& scene, const RunScene::Refs& run) {
    BuildYolkBurst(scene, run.egg);
    WrapEggScatter(run.hatching, run.eggBody);
    BuildObstacleFading(run.mainCamera ? run.mainCamera->gameObject() : nullptr, run.eggBody);
    BuildMenuDecorations(scene, run.menuRoot, run.menuCamera ? run.menuCamera->gameObject() : nullptr);
    BuildPausePulse(run.pausedText);
}

}  // namespace game
