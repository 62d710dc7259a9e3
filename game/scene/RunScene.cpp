/*
 * Puts together what a run needs: managers, light, ground, the player rig, both cameras and the
 * interface, then connects them by pointer. Build creates the managers first, keeps their
 * pointers, and fills in their fields as the objects they refer to come into being; the session's
 * long list is filled at the end. Much of the interface starts inactive and is handed to the
 * session or the pause menu. The Refs it returns let other scene code attach to the same canvas,
 * rig and buttons. Layer collisions, saving and the scoring trigger are separate calls.
 */
#include "game/scene/RunScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Shader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/WorldText.h"
#include "game/run/GameSessionManager.h"
#include "game/run/PlaneMovement.h"
#include "game/run/PlayerCollisionHandler.h"
#include "game/run/PlayerScaler.h"
#include "game/run/PlayerShadowColliderToggle.h"
#include "game/run/SmoothSwipeRotation.h"
#include "game/run/TriggerScore.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraDynamicRatioSetter.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/CameraSwitcher.h"
#include "game/presentation/CircularCameraMovement.h"
#include "game/presentation/MetronomeManager.h"
#include "game/presentation/MusicTransitionManager.h"
#include "game/presentation/SecondCameraAspectUpdater.h"
#include "game/presentation/SecondCameraPictureGate.h"
#include "game/presentation/RectTransformRotator.h"
#include "game/presentation/SecondCameraSetup.h"
#include "game/presentation/SetTransparencyOnChildren.h"
#include "game/presentation/ShadowSettings.h"
#include "game/progression/AnimalManager.h"
#include "game/progression/CloudSaveManager.h"
#include "game/presentation/EggHatchingManager.h"
#include "game/progression/SaveManager.h"
#include "game/services/InterstitialAdManager.h"
#include "game/ui/RatingUIManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/ui/ButtonPressAnimation.h"
#include "game/ui/EggSizeUI.h"
#include "game/ui/GameTimerUI.h"
#include "game/ui/HighscoreDisplayMenu.h"
#include "game/ui/InterfacePointerFeed.h"
#include "game/ui/PauseMenuManager.h"
#include "game/ui/RotateUIElements.h"
#include "game/ui/ScoreTextAnimator.h"
#include "game/ui/ShowWithObject.h"
#include "game/base/TimeManager.h"
#include "game/ui/VibrationManager.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::UiKit;
using engine::Vector2;
using engine::Vector3;

namespace {

// Used by the egg's mesh, by the body's offset in Build and by the resting height in
// EggController. These must agree: at 1.3 the body rests at 0.65, and a clip with another value
// would lift or sink the egg as soon as it played.
constexpr float kEggHeight = 1.3f;
constexpr float kEggRadius = 0.5f;

// Makes a new material on each call, so changing the colour or texture of one model leaves the
// others alone. The ground relies on this when it sets its texture.
std::shared_ptr<engine::Material> Paint(const Color& c) {
    auto m = std::make_shared<engine::Material>(engine::Shader::Lit(), "RunPaint");
    m->SetColor(c);
    return m;
}

// The position is local to the parent. A null parent puts the object at the top of the scene, as
// the ground does, and the position is then a world position.
GameObject* Model(Scene& scene, Transform* parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                  const Color& color, const Vector3& position) {
    GameObject* go = scene.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(position);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Paint(color));
    return go;
}

// Width in world units of one tile of the grass texture.
constexpr float kGrassTile = 48.0f;

// Grass that tiles without a seam: two greens mixed by smooth value noise on a lattice that wraps
// at the tile's edge, with a few lighter clover patches. Only broad shapes, so it stays calm when
// seen flat from far away.
std::shared_ptr<engine::Texture2D> GrassTexture() {
    // Made on the first call and kept in a static, so later calls return the same texture without
    // working out the 128 x 128 pixels again.
    static std::shared_ptr<engine::Texture2D> texture = [] {
        constexpr int kSize = 128;
        // Fills a square grid of period x period values from a small generator. The seed is fixed
        // at each call, so the grass looks the same in every session.
        auto lattice = [](int period, std::uint32_t seed) {
            std::vector<float> v(static_cast<std::size_t>(period * period));
            std::uint32_t state = seed;
            for (float& x : v) {
                // Relies on unsigned arithmetic wrapping at 32 bits, which is well defined; a
                // signed type here would overflow.
                state = state * 1664525u + 1013904223u;
                // Keeps the upper 24 bits, which a float holds exactly, and drops the lower ones,
                // which vary least in this kind of generator. The result is at least 0 and below
                // 1. Seed 7 first gives state 1025555898, which shifts to 4006077 and becomes
                // about 0.239.
                x = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
            }
            return v;
        };
        // Samples a lattice at a point of the tile, with u and w from 0 to 1, by blending the four
        // values around it. Near the right edge the neighbour comes from the left: with period 4
        // and u = 0.99, x is 3.96, so columns 3 and 4 are blended, and 4 wraps to 0. That is what
        // hides the seam.
        auto noise = [](const std::vector<float>& l, int period, float u, float w) {
            const float x = u * period, y = w * period;
            const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
            const float fx = x - x0, fy = y - y0;
            // Eases the blend so its slope is zero at each lattice point; a straight blend would
            // show creases along the grid. A fraction of 0.25 becomes 0.0625 x 2.5, about 0.156.
            const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
            // The remainder is taken twice because in C++ it is negative for a negative index;
            // adding the period first brings it back into range.
            auto at = [&](int i, int j) { return l[static_cast<std::size_t>(((j % period + period) % period) * period + (i % period + period) % period)]; };
            const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
            const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
            return a + (b - a) * sy;
        };
        // Each lattice must later be sampled with the period it was made with. A larger one would
        // read past the end of its values, and a smaller one would read the rows wrongly.
        const auto coarse = lattice(4, 7u), fine = lattice(9, 11u), clover = lattice(6, 23u);
        const Color deep(0.43f, 0.69f, 0.3f), light(0.55f, 0.79f, 0.38f), patch(0.62f, 0.82f, 0.46f);
        auto mix = [](const Color& a, const Color& b, float k) {
            return Color(a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1.0f);
        };
        auto t = std::make_shared<engine::Texture2D>(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // The half steps sample at pixel centres, from 0.5/128 to 127.5/128, so the first
                // and last columns are neighbours across the seam and not copies of each other.
                const float u = (x + 0.5f) / kSize, w = (y + 0.5f) / kSize;
                // The weights add up to 1, which keeps the mix between the two greens: the coarse
                // lattice sets the broad shapes and the finer one breaks them up.
                const float m = 0.65f * noise(coarse, 4, u, w) + 0.35f * noise(fine, 9, u, w);
                // Clover starts where the noise passes 0.72 and is full from about 0.887. A value
                // of 0.80 gives 0.08 x 6 = 0.48, roughly half way to the patch colour.
                const float k = std::clamp((noise(clover, 6, u, w) - 0.72f) * 6.0f, 0.0f, 1.0f);
                t->SetPixel(x, y, mix(mix(deep, light, m), patch, k));
            }
        // The ground's texture coordinates run far beyond 1, so the texture has to repeat;
        // clamping would smear its edge pixels over nearly the whole plane.
        t->wrapMode = engine::TextureWrapMode::Repeat;
        t->filterMode = engine::FilterMode::Bilinear;
        t->Apply();
        return t;
    }();
    return texture;
}

// ---- Interface helpers (canvas units of a 1080 x 1920 reference screen) ----

// A raised button: a darker base, and its face with the caption ("ButtonTopPart") standing on it,
// which sinks while pressed.
engine::Button* MakeButton(Scene& scene, Transform* parent, const std::string& name, const std::string& caption,
                           Vector2 anchor, Vector2 position, Vector2 size, const Color& color,
                           engine::Text** captionText = nullptr) {
    // The cap of 40 decides for buttons higher than about 133 units. The ones made here are 140 to
    // 200 high, so they share the same corners; a button 100 high would get 30.
    const float radius = std::min(40.0f, size.y * 0.3f);
    auto sprite = engine::SpriteShapes::RoundedRectangle(static_cast<int>(size.x), static_cast<int>(size.y), radius);
    engine::RectTransform* rt = UiKit::Element(scene, parent, name, anchor, position, size);
    auto* base = rt->gameObject()->AddComponent<engine::Image>();
    base->sprite = sprite;
    base->type = engine::Image::Type::Sliced;
    // The base uses the face's colour at 62 percent brightness with the same alpha, so a
    // see-through button stays see-through in both layers.
    base->color = Color(color.r * 0.62f, color.g * 0.62f, color.b * 0.62f, color.a);
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    // The face is a child of the same size, centred on the base, and the caption is a child of the
    // face. Moving the face therefore takes the caption along while the base stays put.
    engine::RectTransform* top =
        UiKit::Element(scene, rt->transform(), "ButtonTopPart", Vector2(0.5f), Vector2(0.0f), size);
    auto* face = top->gameObject()->AddComponent<engine::Image>();
    face->sprite = sprite;
    face->type = engine::Image::Type::Sliced;
    face->color = color;
    engine::Text* text = UiKit::Label(scene, top->transform(), "Label", caption, size.y * 0.42f, Vector2(0.5f),
                                      Vector2(0.0f), size, Color(1, 1, 1, 1));
    // Callers that need to translate the caption pass a pointer to receive it. The settings and
    // pause buttons leave it null, as their captions are signs and not words.
    if (captionText) *captionText = text;
    rt->gameObject()->AddComponent<ButtonPressAnimation>();
    return button;
}

// Anchors the panel to the middle of its parent. A caller that wants another edge changes the
// anchors afterwards and then sets the position again, as the score and hatch panels do. The
// background ignores touches.
engine::RectTransform* Panel(Scene& scene, Transform* parent, const std::string& name, Vector2 position,
                             Vector2 size, const Color& color) {
    engine::Image* image = UiKit::Rounded(scene, parent, name, Vector2(0.5f), position, size, color, 48.0f);
    image->raycastTarget = false;
    return image->rectTransform();
}

// The egg's moves: a jump into the rig, a hop while running, a squash on the crash.
std::shared_ptr<engine::AnimatorController> EggController() {
    using engine::AnimationCurve;
    using engine::Axis;
    // Half of 1.3 is 0.65, the height at which the egg's foot touches the rig's ground level.
    const float rest = kEggHeight * 0.5f;
    auto idle = std::make_shared<engine::AnimationClip>("EggIdle", true);
    // The curve has the same value at both ends, yet it is needed: it keeps writing the resting
    // height while the egg is idle.
    idle->LocalPosition("", Axis::Y, AnimationCurve::EaseInOut(0.0f, rest, 1.0f, rest));
    auto jump = std::make_shared<engine::AnimationClip>("EggJump");
    jump->LocalPosition("", Axis::Y,
                        AnimationCurve(std::vector<engine::Keyframe>{{0.0f, rest}, {0.25f, rest + 2.0f}, {0.5f, rest}}));
    // The hop lifts the egg by 0.3 and is back at the resting height after half a second, so one
    // hop joins the next without a step.
    auto moving = std::make_shared<engine::AnimationClip>("EggHop", true);
    moving->LocalPosition("", Axis::Y,
                          AnimationCurve(std::vector<engine::Keyframe>{{0.0f, rest}, {0.25f, rest + 0.3f}, {0.5f, rest}}));
    auto crash = std::make_shared<engine::AnimationClip>("EggCrash");
    // Flattens the egg to 0.4 of its height in 0.15 seconds.
    crash->LocalScale("", Axis::Y, AnimationCurve::Linear(0.0f, 1.0f, 0.15f, 0.4f));

    // Every state but the crash stands the egg up again.
    for (auto* clip : {idle.get(), jump.get(), moving.get()}) clip->LocalScale("", Axis::Y, AnimationCurve::Constant(0.0f, 0.5f, 1.0f));

    auto c = std::make_shared<engine::AnimatorController>("Egg");
    c->AddState("Idle", idle).AddState("JumpIn", jump).AddState("Moving", moving).AddState("Collision", crash);
    c->AddTrigger("JumpIntoAction").AddTrigger("StartMoving").AddTrigger("Collision");
    // Triggers start the jump, the run and the crash from any state, so a restart need not wait
    // for the previous clip. Their names must match the ones the run code fires.
    c->AddAnyStateTransition("JumpIn").OnTrigger("JumpIntoAction");
    c->AddTransition("JumpIn", "Idle").AtExitTime(1.0f);
    // No transition leaves this state by time. The egg goes on hopping until a jump or crash
    // trigger arrives, while the jump and the crash fall back to idle by themselves when their
    // clips end.
    c->AddAnyStateTransition("Moving").OnTrigger("StartMoving");
    c->AddAnyStateTransition("Collision").OnTrigger("Collision");
    c->AddTransition("Collision", "Idle").AtExitTime(1.0f);
    return c;
}

// A model that fades in over 0.8 s when shown, through its transparency control.
std::shared_ptr<engine::AnimatorController> FadeInController() {
    auto clip = std::make_shared<engine::AnimationClip>("FadeIn");
    // The clip drives a function instead of a transform value. It looks for the transparency
    // component on the animated object and does nothing if there is none, so the component and the
    // Animator belong on the same object.
    clip->Float("", "Transparency",
                [](GameObject& target, float value) {
                    if (auto* fade = target.GetComponent<SetTransparencyOnChildren>()) fade->UpdateTransparency(value);
                },
                // Fully opaque a little before the end, so the last frame gives the model its own
                // materials back.
                engine::AnimationCurve(std::vector<engine::Keyframe>{{0.0f, 0.0f}, {0.7f, 1.0f}, {0.8f, 1.0f}}));
    auto c = std::make_shared<engine::AnimatorController>("FadeIn");
    c->AddState("FadeIn", clip);
    return c;
}

}  // namespace

// Looks up the obstacle and pick-up layers by name, so those names must be registered first;
// FarmParts::NameLayers does it at the start of BuildPlayfield.
void RunScene::SetLayerCollisions() {
    int obstacle = engine::LayerMask::NameToLayer("Obstacle");
    int pickup = engine::LayerMask::NameToLayer("Pickup");
    for (int layer = 0; layer < engine::LayerMask::kLayerCount; ++layer) {
        const bool wanted = layer == obstacle || layer == pickup;
        // Writes a setting for each layer, both on and off, so the player layer ends up the same
        // whatever was set before. For the obstacle layer the last argument is false and contacts
        // count; for any layer but these two it is true and they are ignored.
        engine::Physics::IgnoreLayerCollision(kPlayerLayer, layer, !wanted);
        // The proximity box only meets the scene-part zones; never the field or the egg.
        if (layer == obstacle || layer == pickup || layer == kPlayerLayer)
            engine::Physics::IgnoreLayerCollision(kPlayerShadowLayer, layer, true);
    }
}

void RunScene::AddSaveManager(Scene& scene, Transform* managers) {
    // The file path is set before the component exists, so whatever SaveManager does on being
    // added already has a path to work with.
    SaveManager::InitializeFilePath();
    scene.CreateGameObject("SaveManager", managers)->AddComponent<SaveManager>();
}

void RunScene::AddTriggerScore(GameObject& pickup) {
    // The mask is a bit set, hence the shift of the layer number. It holds the egg body's layer
    // alone; the rig's wide proximity box is on another layer and is not in it. The function fits
    // ScoreHook and can be passed as PlayfieldOptions::addTriggerScore.
    pickup.AddComponent<TriggerScore>()->triggerLayerMask = engine::LayerMask(1 << kPlayerLayer);
}

RunScene::Refs RunScene::Build(Scene& scene, Transform* managers) {
    // Names the player's layers before any object of the scene is created, so lookups by name find
    // them from the start.
    engine::LayerMask::SetLayerName(kPlayerLayer, kPlayerLayerName);
    engine::LayerMask::SetLayerName(kPlayerShadowLayer, kPlayerShadowLayerName);

    // Puts each manager on an object of its own under the shared parent. The HighscoreDisplayMenu
    // and the CameraSwitcher are made with it too, further down, next to the objects they need.
    auto manager = [&](const char* name) { return scene.CreateGameObject(name, managers); };
    manager("TimeManager")->AddComponent<TimeManager>();
    Refs refs;
    refs.audio = manager("AudioManager")->AddComponent<AudioManager>();
    refs.music = manager("MusicTransitionManager")->AddComponent<MusicTransitionManager>();
    refs.metronome = manager("MetronomeManager")->AddComponent<MetronomeManager>();
    manager("VibrationManager")->AddComponent<VibrationManager>();
    auto* pauseMenu = manager("PauseMenuManager")->AddComponent<PauseMenuManager>();
    manager("CloudSaveManager")->AddComponent<CloudSaveManager>();
    refs.animals = manager("AnimalManager")->AddComponent<AnimalManager>();
    auto* hatching = manager("EggHatchingManager")->AddComponent<EggHatchingManager>();
    refs.hatching = hatching;
    manager("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    refs.rating = manager("RatingUIManager")->AddComponent<RatingUIManager>();
    manager("InterstitialAdManager")->AddComponent<InterstitialAdManager>();
    // The session is created early because button listeners below capture its pointer. Its fields
    // stay unset until the end of Build, when the last of the objects they name exists.
    auto* session = manager("GameSessionManager")->AddComponent<GameSessionManager>();
    refs.pauseMenu = pauseMenu;
    refs.session = session;

    // Shell pieces strewn where the egg broke.
    hatching->eggScatterPrefab = engine::Prefab("EggScatter", [](Scene& s, Transform* parent) {
        GameObject* scatter = s.CreateGameObject("EggScatter", parent);
        // One mesh serves all six pieces of a scatter; each piece still gets a material of its own
        // from Model.
        auto shard = engine::Primitives::Box(Vector3(0.35f, 0.06f, 0.25f), Color(1, 0.97f, 0.9f));
        for (int i = 0; i < 6; ++i) {
            // The pieces lie 60 degrees apart, at 15, 75 and so on up to 315.
            const float a = static_cast<float>(i) * 60.0f + 15.0f;
            const engine::Quaternion turn = engine::Quat::Euler(0, a, 0);
            // Turns a forward vector by the piece's angle and then lowers it by 1.3. The distance
            // steps through 1.5, 1.7 and 1.9, so the ring looks uneven: piece 1 lies at 75 degrees
            // and 1.7 out, near x = 1.64, z = 0.44.
            GameObject* piece = Model(s, scatter->transform(), "Shell", shard, Color(1, 0.97f, 0.9f),
                                      turn * Vector3(0, 0, 1.5f + 0.2f * static_cast<float>(i % 3)) - Vector3(0, 1.3f, 0));
            // Every other piece is tilted by 10 degrees. The yaw equals the angle on the ring,
            // which sets the long side of a shard across the line to the centre.
            piece->transform()->SetLocalEulerAngles(Vector3(10.0f * static_cast<float>(i % 2), a, 0));
        }
        return scatter;
    });

    // The splat left where the egg broke, looked at from above by the death view.
    hatching->eggSplatPrefab = engine::Prefab("EggSplat", [](Scene& s, Transform* parent) {
        GameObject* splat = s.CreateGameObject("EggSplat", parent);
        Model(s, splat->transform(), "White", engine::Primitives::Cylinder(1.1f, 0.04f, 16), Color(1, 1, 0.95f),
              Vector3(0, 0.02f, 0));
        // The yolk's disc reaches from y = 0.01 to 0.09 and the white's from 0 to 0.04, so seen
        // from above the yolk is never covered by the white.
        Model(s, splat->transform(), "Yolk", engine::Primitives::Cylinder(0.45f, 0.08f, 14), Color(1, 0.75f, 0.1f),
              Vector3(0, 0.05f, 0));
        // An empty object that marks the middle of the yolk. No pointer to it is kept here, so its
        // name is the way to find it and must not change lightly.
        s.CreateGameObject("EggSplatMiddleEnd", splat->transform())->transform()->SetLocalPosition(Vector3(0, 0.05f, 0));
        return splat;
    });

    // ---- Light ----
    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform()->SetEulerAngles(Vector3(50, -30, 0));
    auto* light = sun->AddComponent<engine::Light>();
    light->shadows = engine::LightShadows::Hard;
    sun->AddComponent<ShadowSettings>()->light1 = light;
    refs.sun = light;

    // ---- Ground: soft grass patches on one texture, and distance haze into each camera's sky ----
    auto groundMesh = engine::Primitives::Plane(4000, 4000, 1);
    std::vector<Vector2> uv = groundMesh->uv();
    // Stretches the coordinates by 4000 / 48, about 83.3, so one repeat of the texture covers 48
    // world units and a pixel 0.375. This relies on the plane's own coordinates running from 0 to
    // 1.
    for (Vector2& t : uv) t *= 4000.0f / kGrassTile;
    groundMesh->SetUVs(std::move(uv));
    // White, so the paint does not tint the grass texture.
    GameObject* ground = Model(scene, nullptr, "Ground", groundMesh, Color(1, 1, 1), Vector3(0.0f));
    ground->GetComponent<engine::MeshRenderer>()->sharedMaterial()->SetMainTexture(GrassTexture());
    // A flat ground has nothing below it to cast a shadow on.
    ground->GetComponent<engine::MeshRenderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
    engine::RenderSettings::SetFog(55.0f, 150.0f);

    // ---- Player rig: mover and steering on the rig, the egg below it ----
    GameObject* rig = scene.CreateGameObject("PlayerRig");
    // The rig and the egg body are on different layers although both carry the player tag. The
    // wide box here is for nearby zones, the egg's collider for obstacles and pick-ups.
    rig->SetLayer(kPlayerShadowLayer);
    rig->SetTag("Player");  // the scene-part zones answer only the player's proximity box
    // Kinematic, so gravity and contacts do not push the rig; its movement comes from code.
    rig->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* proximity = rig->AddComponent<engine::BoxCollider>();
    proximity->SetIsTrigger(true);
    proximity->SetCenter(Vector3(0, 1, 0));
    // With its centre one unit up, the box covers 15 units to each side, 20 ahead and behind, and
    // y from -1 to 3.
    proximity->SetSize(Vector3(30, 4, 40));
    auto* shadowToggle = rig->AddComponent<PlayerShadowColliderToggle>();
    auto* plane = rig->AddComponent<PlaneMovement>();
    // Movement and steering both start switched off, since the game opens on the menu. The session
    // and the collision handler get pointers to both.
    plane->SetEnabled(false);
    auto* steer = rig->AddComponent<SmoothSwipeRotation>();
    steer->SetEnabled(false);

    // Three levels: the rig travels, this object carries the PlayerScaler, and the body below it
    // is animated. The clips write the body's own height and scale, so they do not overwrite the
    // transform of this object.
    GameObject* egg = scene.CreateGameObject("Egg", rig->transform());
    auto* scaler = egg->AddComponent<PlayerScaler>();
    GameObject* basePos = scene.CreateGameObject("PlayerBasePos", egg->transform());

    auto eggMesh = engine::Primitives::Egg(kEggRadius, kEggHeight, 14, 10, Color(1, 0.97f, 0.9f));
    GameObject* eggBody = Model(scene, egg->transform(), "EggBody", eggMesh, Color(1, 0.97f, 0.9f),
                                Vector3(0, kEggHeight * 0.5f, 0));
    eggBody->SetTag("Player");
    eggBody->SetLayer(kPlayerLayer);
    auto* eggCollider = eggBody->AddComponent<engine::MeshCollider>();
    // The collider is made from the vertices of the drawn mesh, so the two shapes stay alike if
    // the egg's dimensions change.
    eggCollider->SetMesh(eggMesh->vertices());
    // Off at the start; the session receives this collider along with the other parts of the egg.
    eggCollider->SetEnabled(false);
    auto* eggAnimator = eggBody->AddComponent<engine::Animator>();
    eggAnimator->runtimeAnimatorController = EggController();
    auto* collision = eggBody->AddComponent<PlayerCollisionHandler>();
    collision->swipeScript = steer;
    // The handler needs both movement scripts as well as the base position, which is why it is
    // wired after the rig is complete.
    collision->planeMovement = plane;
    collision->playerBasePos = basePos;
    plane->eggAnimator = eggAnimator;
    steer->eggModel = eggBody;
    refs.rig = rig;
    refs.egg = egg;
    refs.eggBody = eggBody;

    // ---- Cameras ----
    GameObject* mainCamera = scene.CreateGameObject("MainCamera");
    mainCamera->SetTag("MainCamera");
    mainCamera->transform()->SetPosition(Vector3(0, 24, -24));
    // From 24 up and 24 back, aiming 6 ahead of the origin, the view drops 24 over a distance of
    // 30, about 39 degrees below level.
    mainCamera->transform()->LookAt(Vector3(0, 0, 6));
    auto* gameCamera = mainCamera->AddComponent<engine::Camera>();
    gameCamera->clearFlags = engine::CameraClearFlags::SolidColor;
    gameCamera->backgroundColor = Color(0.62f, 0.83f, 0.95f, 1.0f);
    mainCamera->AddComponent<CameraFollow>()->player = rig;
    // The run is seen through a 9:16 picture on every screen, so every player sees the same field.
    mainCamera->AddComponent<CameraDynamicRatioSetter>();
    // What lies around that picture on a screen of another shape.
    GameObject* bars = scene.CreateGameObject("ScreenBars");
    auto* barsCamera = bars->AddComponent<engine::Camera>();
    // The lowest depth of the cameras made here, so it draws first and the pictures of the others
    // land on top. With an empty culling mask it draws no objects and just fills the screen with
    // its colour.
    barsCamera->depth = -100.0f;
    barsCamera->cullingMask = 0;
    barsCamera->clearFlags = engine::CameraClearFlags::SolidColor;
    barsCamera->backgroundColor = Color(0.16f, 0.22f, 0.2f, 1.0f);

    // Parent of the podium, the score texts and the camera's focus point. The session gets it as
    // allMenuObjects, so what belongs to the 3D menu should hang below it.
    GameObject* menuRoot = scene.CreateGameObject("AllMenuObjects");
    GameObject* focus = scene.CreateGameObject("MenuFocus", menuRoot->transform());
    focus->transform()->SetPosition(Vector3(0, 1.5f, kMenuAnchorZ * 0.5f));
    GameObject* menuCameraObject = scene.CreateGameObject("MenuCamera");
    menuCameraObject->transform()->SetPosition(Vector3(9, 10, -21));
    auto* menuCamera = menuCameraObject->AddComponent<engine::Camera>();
    // Behind the game camera and in front of the bars camera in drawing order.
    menuCamera->depth = -1.0f;
    menuCamera->clearFlags = engine::CameraClearFlags::SolidColor;
    menuCamera->backgroundColor = Color(0.98f, 0.86f, 0.62f, 1.0f);
    menuCameraObject->AddComponent<CircularCameraMovement>()->target = focus;
    refs.menuRoot = menuRoot;
    refs.menuCamera = menuCamera;

    // The 3D menu: a podium with the best score written twice around it.
    refs.podium = Model(scene, menuRoot->transform(), "Podium", engine::Primitives::Cylinder(2.2f, 0.5f, 20),
                        Color(0.95f, 0.55f, 0.3f), Vector3(-4, 0.25f, kMenuAnchorZ * 0.5f));
    // Sets position and yaw in world space, unlike Model, whose position is local.
    auto bestText = [&](const char* name, const Vector3& p, float yaw) {
        GameObject* go = scene.CreateGameObject(name, menuRoot->transform());
        go->transform()->SetPosition(p);
        go->transform()->SetEulerAngles(Vector3(0, yaw, 0));
        auto* t = go->AddComponent<engine::WorldText>();
        t->SetFontSize(1.6f);
        t->SetAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
        t->color = Color(0.35f, 0.2f, 0.1f, 1.0f);
        t->size = Vector2(8.0f, 2.5f);
        return go;
    };
    GameObject* best1 = bestText("HighscoreText", Vector3(-4, 3.0f, kMenuAnchorZ * 0.5f), -25.0f);
    // Same place as the first text but turned by 180 degrees, from -25 to 155, so the two stand
    // back to back. The menu camera circles, and one of them faces it from either side.
    GameObject* best2 = bestText("SecondaryHighscoreText", Vector3(-4, 3.0f, kMenuAnchorZ * 0.5f), 155.0f);
    auto* highscores = manager("HighscoreDisplayMenu")->AddComponent<HighscoreDisplayMenu>();
    highscores->highscoreText = best1;
    highscores->secondaryHighscoreText = best2;

    // ---- Interface ----
    GameObject* canvasObject = scene.CreateGameObject("Canvas");
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::CanvasScaler>();
    canvasObject->AddComponent<InterfacePointerFeed>();
    Transform* ui = canvasObject->transform();
    refs.canvas = ui;

    // The menu camera's picture over the whole screen; "_Progress" reveals or hides it.
    engine::RectTransform* display = engine::RectTransform::Create(scene, "MenuCameraDisplay", ui);
    // The picture fills the canvas and is its first child. Buttons and panels are created after it
    // and lie over it; an element made earlier would end up underneath.
    display->StretchToParent();
    auto* rawImage = display->gameObject()->AddComponent<engine::RawImage>();
    // The display has a material of its own, so changing "_Progress" affects this picture and
    // nothing else.
    rawImage->material = std::make_shared<engine::Material>(engine::Shader::MenuDisplay(), "MenuCameraDisplay");
    rawImage->material->SetFloat("_Progress", 1.0f);
    // It covers the whole screen, so it must let touches through.
    rawImage->raycastTarget = false;
    auto* secondSetup = display->gameObject()->AddComponent<SecondCameraSetup>();
    secondSetup->secondCamera = menuCamera;
    secondSetup->rawImageDisplay = rawImage;
    display->gameObject()->AddComponent<SecondCameraAspectUpdater>()->secondCamera = menuCamera;
    auto* gate = display->gameObject()->AddComponent<SecondCameraPictureGate>();
    gate->secondCamera = menuCamera;
    gate->display = rawImage;
    // The gate takes the menu camera out through the switcher while nobody sees its picture. One
    // sun lights every view of a frame, the menu's too, so the menu has no light of its own to
    // switch: its light stays unset and the sun stays on.
    auto* switcher = manager("CameraSwitcher")->AddComponent<CameraSwitcher>();
    switcher->mainCamera = gameCamera;
    switcher->gameLight = light;
    switcher->menuCamera = menuCamera;
    gate->switcher = switcher;

    // The captions that follow the chosen language, in the order they get their translation.
    engine::Text *startCaption = nullptr, *resumeCaption = nullptr, *nextCaption = nullptr;
    engine::Text *againPanelsCaption = nullptr, *againCaption = nullptr;
    engine::Button* start = MakeButton(scene, ui, "StartButton", "PLAY", Vector2(0.5f, 0.0f), Vector2(0, 330),
                                       Vector2(560, 200), Color(0.98f, 0.6f, 0.15f, 1), &startCaption);
    // The title hangs from the top of the screen, over the menu's sky on every screen shape, and
    // goes and comes with the start button.
    engine::RectTransform* titleHolder = engine::RectTransform::Create(scene, "TitleHolder", ui);
    titleHolder->StretchToParent();
    titleHolder->gameObject()->AddComponent<ShowWithObject>()->target = start->gameObject();
    UiKit::Label(scene, titleHolder->transform(), "Title", "EGGFIELD", 140, Vector2(0.5f, 1.0f), Vector2(0, -130),
                 Vector2(720, 200), Color(0.55f, 0.3f, 0.12f, 1));
    // The pointer is captured by value, because the local variable is gone by the time a click
    // arrives. The other listeners in Build do the same. The managers must stay alive as long as
    // the buttons.
    start->onClick.AddPersistentListener([session] { if (session) session->StartGame(); }, "GameSessionManager.StartGame");

    engine::Button* settings = MakeButton(scene, ui, "SettingsButton_MainMenu", "...", Vector2(1.0f, 1.0f),
                                          Vector2(-110, -110), Vector2(140, 140), Color(0.3f, 0.3f, 0.35f, 0.8f));
    engine::Button* pause = MakeButton(scene, ui, "PauseButton", "II", Vector2(1.0f, 1.0f), Vector2(-110, -110),
                                       Vector2(140, 140), Color(0.3f, 0.3f, 0.35f, 0.8f));
    // The pause button has the same corner and size as the settings button, so the two must take
    // turns. The settings button starts visible; the pause menu manager holds both.
    pause->gameObject()->SetActive(false);
    engine::RectTransform* pausePanel = Panel(scene, ui, "PauseMenuPanel", Vector2(0, 0), Vector2(800, 600),
                                              Color(0.1f, 0.1f, 0.15f, 0.85f));
    engine::Text* pausedText = UiKit::Label(scene, pausePanel->transform(), "PausedText", "PAUSED", 110, Vector2(0.5f),
                                            Vector2(0, 140), Vector2(700, 160), Color(1, 1, 1, 1));
    engine::Button* resume =
        MakeButton(scene, pausePanel->transform(), "ResumeButton", "RESUME", Vector2(0.5f), Vector2(0, -100),
                   Vector2(480, 170), Color(0.3f, 0.75f, 0.35f, 1), &resumeCaption);
    // Switched off after its children are built; the label and the resume button are hidden with
    // it and need no switch of their own.
    pausePanel->gameObject()->SetActive(false);
    pauseMenu->settingsButton_MainMenu = settings->gameObject();
    pauseMenu->pauseButton = pause->gameObject();
    pauseMenu->pauseMenuPanel = pausePanel->gameObject();
    pauseMenu->resumeButton = resume->gameObject();
    pause->onClick.AddPersistentListener([pauseMenu] { if (pauseMenu) pauseMenu->OnPauseButtonClicked_Gameplay(); });
    resume->onClick.AddPersistentListener([pauseMenu] { if (pauseMenu) pauseMenu->OnResumeButtonClicked_Gameplay(); });

    // Score panel: the yolk icon first, the score text second (it carries the pop), the timer last.
    engine::RectTransform* scorePanel = Panel(scene, ui, "ScorePanel", Vector2(0, 0), Vector2(420, 250),
                                              Color(0.1f, 0.1f, 0.15f, 0.45f));
    // Panel anchored it to the middle, so the anchors move to the top edge first and the position
    // follows, as it is measured from the anchors. The middle then lies 190 below the top, and the
    // panel spans 65 to 315.
    scorePanel->SetAnchors(Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f));
    scorePanel->SetAnchoredPosition(Vector2(0, -190));
    engine::RectTransform* yolk =
        UiKit::Element(scene, scorePanel->transform(), "YolkIcon", Vector2(0.5f), Vector2(-140, 40), Vector2(90, 90));
    auto* yolkImage = yolk->gameObject()->AddComponent<engine::Image>();
    yolkImage->sprite = engine::SpriteShapes::Circle(90);
    yolkImage->color = Color(1, 0.75f, 0.1f, 1);
    engine::Text* scoreText = UiKit::Label(scene, scorePanel->transform(), "ScoreText", "0", 110, Vector2(0.5f),
                                           Vector2(40, 45), Vector2(260, 150), Color(1, 1, 1, 1));
    scoreText->gameObject()->AddComponent<ScoreTextAnimator>();
    engine::Text* timer = UiKit::Label(scene, scorePanel->transform(), "TimerText", "0.00", 60, Vector2(0.5f),
                                       Vector2(0, -70), Vector2(380, 80), Color(1, 1, 1, 0.9f));
    auto* timerUi = timer->gameObject()->AddComponent<GameTimerUI>();
    // The text is passed as its object, not as the text component; the session's text fields are
    // filled the same way.
    timerUi->timerText = timer->gameObject();
    scorePanel->gameObject()->SetActive(false);

    // Egg-size gauge under the score, shown with it during a run only: a slider from a small egg
    // to the growing egg icon at its end.
    engine::RectTransform* gauge = UiKit::Element(scene, scorePanel->transform(), "EggSizeGauge", Vector2(0.5f, 0.0f),
                                                  Vector2(20, -60), Vector2(300, 36));
    auto* gaugeBack = gauge->gameObject()->AddComponent<engine::Image>();
    gaugeBack->color = Color(0.1f, 0.1f, 0.15f, 0.5f);
    gaugeBack->raycastTarget = false;
    engine::RectTransform* fill = engine::RectTransform::Create(scene, "Fill", gauge->transform());
    // Starts over the whole gauge; the slider below takes it as its fill and sizes it from there.
    fill->StretchToParent();
    auto* fillImage = fill->gameObject()->AddComponent<engine::Image>();
    fillImage->color = Color(1, 0.97f, 0.85f, 1);
    fillImage->raycastTarget = false;
    auto* slider = gauge->gameObject()->AddComponent<engine::Slider>();
    slider->fillRect = fill;
    // The gauge shows a value and must not be dragged by the player.
    slider->interactable = false;
    engine::RectTransform* eggIcon =
        UiKit::Element(scene, gauge->transform(), "EggIcon", Vector2(1.0f, 0.5f), Vector2(50, 0), Vector2(70, 90));
    auto* eggIconImage = eggIcon->gameObject()->AddComponent<engine::Image>();
    // The sprite is a circle, but the element is 70 wide and 90 high, which stretches it into an
    // oval egg. The small icon does the same with 36 by 46.
    eggIconImage->sprite = engine::SpriteShapes::Circle(90);
    eggIconImage->color = Color(1, 0.97f, 0.9f, 1);
    eggIconImage->raycastTarget = false;
    engine::RectTransform* smallEgg = UiKit::Element(scene, gauge->transform(), "EggSmallIcon", Vector2(0.0f, 0.5f),
                                                     Vector2(-40, 0), Vector2(36, 46));
    auto* smallEggImage = smallEgg->gameObject()->AddComponent<engine::Image>();
    smallEggImage->sprite = engine::SpriteShapes::Circle(46);
    smallEggImage->color = Color(1, 0.97f, 0.9f, 1);
    smallEggImage->raycastTarget = false;
    auto* gaugeUi = gauge->gameObject()->AddComponent<EggSizeUI>();
    gaugeUi->eggSizeSlider = slider;
    gaugeUi->eggIcon = eggIcon;
    // Links the gauge to the scaler on the egg, the source of the size it shows.
    gaugeUi->playerScaler = scaler;

    // End panels.
    // The hatch card sits between the animal's circle and the buttons, never over the animal; a
    // pale sunburst turns slowly at its side.
    engine::RectTransform* hatchPanel = Panel(scene, ui, "GameEndContinueSectionNewHatch", Vector2(0, 0),
                                              Vector2(900, 90), Color(0.3f, 0.6f, 0.9f, 0.9f));
    hatchPanel->SetAnchors(Vector2(0.5f, 0.0f), Vector2(0.5f, 0.0f));
    // The panel is 90 high and spans 465 to 555 above the bottom. The buttons below are 200 high
    // around 330 and end at 430, which leaves 35 units between them.
    hatchPanel->SetAnchoredPosition(Vector2(0, 510));  // over the raised face of the buttons below
    engine::RectTransform* burst = UiKit::Element(scene, hatchPanel->transform(), "HatchSunburst", Vector2(0.5f),
                                                  Vector2(-370, 0), Vector2(84, 84));
    auto* burstImage = burst->gameObject()->AddComponent<engine::Image>();
    burstImage->sprite = engine::SpriteShapes::Star(84, 12, 0.55f);
    burstImage->color = Color(1.0f, 0.95f, 0.6f, 0.6f);
    burstImage->raycastTarget = false;
    auto* turn = burst->gameObject()->AddComponent<RectTransformRotator>();
    turn->targetRectTransform = burst;
    turn->rotationSpeed = 25.0f;
    // Moved 80 to the right to clear the sunburst: the text box starts at -270 and the star ends
    // at -328.
    engine::Text* hatchText = UiKit::Label(scene, hatchPanel->transform(), "HatchText", "A new friend hatched!", 54,
                                           Vector2(0.5f), Vector2(80, 0), Vector2(700, 84), Color(1, 1, 1, 1));
    hatchPanel->gameObject()->SetActive(false);

    engine::RectTransform* bestPanel = Panel(scene, ui, "GameEndContinueSectionNewHighScore", Vector2(0, 250),
                                             Vector2(900, 520), Color(0.95f, 0.7f, 0.2f, 0.92f));
    engine::Text* newBestText = UiKit::Label(scene, bestPanel->transform(), "NewBestText", "NEW BEST!", 110,
                                             Vector2(0.5f), Vector2(0, 120), Vector2(860, 180), Color(1, 1, 1, 1));
    engine::Text* bestScoreText = UiKit::Label(scene, bestPanel->transform(), "ScoreTextNewHighScore", "0", 150,
                                               Vector2(0.5f), Vector2(0, -90), Vector2(860, 220), Color(1, 1, 1, 1));
    bestPanel->gameObject()->SetActive(false);
    // A separate object from the panel, so the session can show each by itself. It spans 540 to
    // 700 above the middle and the panel ends at 510, so the stars do not cover the text.
    engine::RectTransform* bestCanvas = UiKit::Element(scene, ui, "GameEndContinueSectionNewHighScore_Canvas",
                                                       Vector2(0.5f), Vector2(0, 620), Vector2(900, 160));
    // Three golden stars spinning over the new best.
    auto* spin = bestCanvas->gameObject()->AddComponent<RotateUIElements>();
    // Places the stars at x = -260, 0 and 260 and adds each to the list of elements to spin.
    for (int i = 0; i < 3; ++i) {
        engine::RectTransform* star =
            UiKit::Element(scene, bestCanvas->transform(), "CheerStar", Vector2(0.5f),
                           Vector2(-260.0f + 260.0f * static_cast<float>(i), 0), Vector2(130, 130));
        auto* starImage = star->gameObject()->AddComponent<engine::Image>();
        starImage->sprite = engine::SpriteShapes::Star(130);
        starImage->color = Color(1, 0.85f, 0.25f, 1);
        starImage->raycastTarget = false;
        spin->uiElements.emplace_back(star);
    }
    bestCanvas->gameObject()->SetActive(false);
    // A golden egg on a stand, in front of the game camera.
    GameObject* bestModel = scene.CreateGameObject("GameEndContinueSectionNewHighScore_Model", mainCamera->transform());
    // A child of the game camera, 6 units ahead and 1.2 below its axis, so it keeps its place in
    // the picture while the camera moves.
    bestModel->transform()->SetLocalPosition(Vector3(0, -1.2f, 6));
    Model(scene, bestModel->transform(), "GoldenEgg", engine::Primitives::Egg(0.5f, 1.3f), Color(1, 0.8f, 0.2f),
          Vector3(0, 0.65f, 0));
    // It fades in each time it is shown: its animation drives the transparency of the whole model.
    auto* fade = bestModel->AddComponent<SetTransparencyOnChildren>();
    fade->replacementMaterial = Paint(Color(1, 0.8f, 0.2f));
    bestModel->AddComponent<engine::Animator>()->runtimeAnimatorController = FadeInController();
    bestModel->SetActive(false);

    // This button and the two below share one place with the start button, 330 above the bottom.
    // The three start hidden, and no two of the four should be visible together.
    engine::Button* openBest =
        MakeButton(scene, ui, "ButtonOpenHighScorePanel", "NEXT", Vector2(0.5f, 0.0f), Vector2(0, 330),
                   Vector2(560, 200), Color(0.95f, 0.7f, 0.2f, 1), &nextCaption);
    openBest->gameObject()->SetActive(false);
    engine::Button* againPanels =
        MakeButton(scene, ui, "ButtonOnPlayAgainClicked", "PLAY AGAIN", Vector2(0.5f, 0.0f), Vector2(0, 330),
                   Vector2(620, 200), Color(0.3f, 0.75f, 0.35f, 1), &againPanelsCaption);
    againPanels->gameObject()->SetActive(false);
    engine::Button* againPlain =
        MakeButton(scene, ui, "GamePlayAgainButton", "PLAY AGAIN", Vector2(0.5f, 0.0f), Vector2(0, 330),
                   Vector2(620, 200), Color(0.3f, 0.75f, 0.35f, 1), &againCaption);
    againPlain->gameObject()->SetActive(false);
    openBest->onClick.AddPersistentListener([session] { if (session) session->OnOpenHighScorePanelClicked(); });
    // Both play-again buttons lead to the same call. They are separate objects because the session
    // holds them in different fields, one for the way through the end panels and one for the plain
    // end.
    againPanels->onClick.AddPersistentListener([session] { if (session) session->OnPlayAgainClicked(); });
    againPlain->onClick.AddPersistentListener([session] { if (session) session->OnPlayAgainClicked(); });

    // ---- The conductor's references ----
    session->playerCollisionHandler = collision;
    session->playerMeshRenderer = eggBody->GetComponent<engine::MeshRenderer>();
    session->eggAnimator = eggAnimator;
    session->planeMovement = plane;
    session->smoothSwipeRotation = steer;
    session->eggMeshCollider = eggCollider;
    session->playerScaler = scaler;
    session->playerShadowColliderToggle = shadowToggle;
    session->gameTimerUI = timer->gameObject();
    session->gameStartButton = start->gameObject();
    session->gamePlayAgainButton = againPlain->gameObject();
    session->gameEndContinueSectionNewHatch = hatchPanel->gameObject();
    session->gameEndContinueSectionNewHighScore = bestPanel->gameObject();
    session->gameEndContinueSectionNewHighScore_Model = bestModel;
    session->gameEndContinueSectionNewHighScore_Canvas = bestCanvas->gameObject();
    session->buttonOpenHighScorePanel = openBest->gameObject();
    session->buttonOnPlayAgainClicked = againPanels->gameObject();
    session->menuCameraDisplay = display->gameObject();
    session->scoreText = scoreText->gameObject();
    session->scoreTextNewHighScore = bestScoreText->gameObject();
    session->allMenuObjects = menuRoot;

    refs.mainCamera = gameCamera;
    refs.pausePanel = pausePanel->gameObject();
    refs.pausedText = pausedText->gameObject();
    refs.startButton = start;
    refs.settingsButton = settings;
    refs.pauseButton = pause;
    refs.resumeButton = resume;
    refs.openBestButton = openBest;
    refs.playAgainAfterPanelsButton = againPanels;
    refs.playAgainButton = againPlain;
    // Each entry pairs a text with its translation key. Button captions carry false and true,
    // free-standing labels true and false. The play-again captions use the same key and so get the
    // same words. The title, scores and timer are not listed and keep their own text.
    refs.texts = {
        {startCaption, "Play", false, true},
        {pausedText, "Paused", true, false},
        {resumeCaption, "Resume", false, true},
        {hatchText, "NewFriendHatched", true, false},
        {newBestText, "NewBest", true, false},
        {nextCaption, "Next", false, true},
        {againPanelsCaption, "PlayAgain", false, true},
        {againCaption, "PlayAgain", false, true},
    };
    return refs;
}

}  // namespace game
