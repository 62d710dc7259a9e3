#pragma once
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Screen.h"
#include "game/playfield/GridManager.h"
#include "game/playfield/ObstacleSettings.h"

namespace playfieldtest {

// A template of one box of the given size standing on the ground, with ObstacleSettings.
inline engine::Prefab BoxTemplate(const std::string& name, engine::Vector3 size, int weight = 1,
                                  bool withSettings = true) {
    return engine::Prefab(name, [=](engine::Scene& scene, engine::Transform* parent) {
        engine::GameObject* root = scene.CreateGameObject(name, parent);
        engine::GameObject* body = scene.CreateGameObject("Body", root->transform());
        body->transform()->SetLocalPosition({0.0f, size.y * 0.5f, 0.0f});
        body->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Box(size));
        body->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            std::make_shared<engine::Material>(engine::Shader::Lit()));
        if (withSettings) root->AddComponent<game::ObstacleSettings>()->spawnWeight = weight;
        return root;
    });
}

// The gameplay camera as a run sees it: 20 units behind and above the rig at 45 degrees,
// looking down at it, on the 540 x 960 headless screen.
inline engine::Camera* AddRunCamera(engine::Scene& scene, engine::Vector3 rig = engine::Vector3(0.0f), float yaw = 0.0f) {
    engine::GameObject* go = scene.CreateGameObject("Main Camera");
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<engine::Camera>();
    const engine::Quaternion heading = engine::Quat::Euler(0.0f, yaw, 0.0f);
    const float d = 20.0f * 0.70710678f;
    go->transform()->SetPositionAndRotation(rig + heading * engine::Vector3(0.0f, d, -d),
                                            engine::Quat::Euler(45.0f, yaw, 0.0f));
    return cam;
}

// A camera straight above (x, z) whose footprint is exactly width x depth (90 degree view).
inline engine::Camera* AddTopDownCamera(engine::Scene& scene, float width, float depth, float yaw = 0.0f,
                                        engine::Vector3 at = engine::Vector3(0.0f)) {
    engine::GameObject* go = scene.CreateGameObject("TopCamera");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->fieldOfView = 90.0f;
    cam->SetAspect(width / depth);
    go->transform()->SetPositionAndRotation({at.x, depth * 0.5f, at.z}, engine::Quat::Euler(90.0f, yaw, 0.0f));
    return cam;
}

// One engine per test, seeded, with a fixed screen.
class PlayfieldScene {
public:
    PlayfieldScene() {
        engine::Screen::SetSize(540, 960);
        engine::Random::InitState(12345);
        engine::Time::SetTimeScale(1.0f);
    }
    ~PlayfieldScene() { engine::Time::SetTimeScale(1.0f); }
    engine::Engine engine;
    void Frame() { engine.Step(1.0 / 60.0); }
    void Run(double seconds) { engine.RunSeconds(seconds); }
};

}  // namespace playfieldtest
