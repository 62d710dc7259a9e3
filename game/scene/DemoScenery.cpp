/*
 * Fills a scene with a ground plane, simple coloured solids, a sun and a camera, all hung under
 * one root object. Add does the work and Build just forwards to it. Nothing checks for an earlier
 * call, so a second one would add a second tagged camera and sun. The ambient light is set through
 * a static call and does not belong to the root.
 */
#include "game/scene/DemoScenery.h"

#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"

namespace game {

namespace {

// Positions are set in world space, and the yaw turns the shape about its vertical axis.
engine::GameObject* Shape(engine::Scene& scene, engine::Transform* parent, const char* name, std::shared_ptr<engine::Mesh> mesh,
                          const engine::Color& color, const engine::Vector3& pos, float yaw = 0.0f) {
    engine::GameObject* go = scene.CreateGameObject(name, parent);
    go->transform()->SetPosition(pos);
    go->transform()->SetRotation(engine::Quat::Euler(0.0f, yaw, 0.0f));
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(std::move(mesh));
    // A new material for each shape, so recolouring one leaves the others alone.
    auto material = std::make_shared<engine::Material>(engine::Shader::Lit(), std::string(name) + "Material");
    material->SetColor(color);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

}  // namespace

void DemoScenery::Add(engine::Scene& scene) {
    using engine::Color;
    using engine::Primitives;
    using engine::Vector3;
    engine::GameObject* root = scene.CreateGameObject("DemoScenery");
    engine::Transform* t = root->transform();

    engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera", t);
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition(Vector3(0.0f, kCameraHeight, kCameraBack));
    // The pitch tilts the view down. From height 8 at 24 degrees the centre of the picture meets
    // the ground about 18 units ahead, near z 6, within the range of 0 to 8 where the shapes
    // stand.
    cameraObject->transform()->SetRotation(engine::Quat::Euler(kCameraPitch, 0.0f, 0.0f));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 55.0f;
    camera->farClipPlane = 300.0f;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.55f, 0.78f, 0.95f, 1.0f);

    engine::GameObject* sun = scene.CreateGameObject("Sun", t);
    sun->transform()->SetRotation(engine::Quat::Euler(55.0f, -35.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->color = Color(1.0f, 0.96f, 0.88f, 1.0f);
    light->intensity = 1.0f;
    light->shadows = engine::LightShadows::Soft;
    engine::RenderSettings::SetAmbientLight(Color(0.42f, 0.45f, 0.52f, 1.0f));

    auto ground = Shape(scene, t, "Ground", Primitives::Plane(400.0f, 400.0f), Color(0.45f, 0.75f, 0.32f, 1.0f), Vector3(0.0f));
    // Nothing lies below the ground to receive its shadow.
    ground->GetComponent<engine::MeshRenderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
    // The shapes stand on the ground in front of the camera.
    Shape(scene, t, "RedBox", Primitives::Box(Vector3(2.0f)), Color(0.9f, 0.2f, 0.18f, 1.0f), Vector3(-3.0f, 1.0f, 2.5f), 20.0f);
    // Each y is half the solid's height, which rests it on the ground at 0: the egg is 2.4 high
    // and sits at 1.2, the cylinder 3 and 1.5, the cone 2.5 and 1.25.
    Shape(scene, t, "YellowEgg", Primitives::Egg(0.9f, 2.4f), Color(1.0f, 0.85f, 0.25f, 1.0f), Vector3(0.0f, 1.2f, 0.0f));
    Shape(scene, t, "BlueCylinder", Primitives::Cylinder(0.8f, 3.0f), Color(0.2f, 0.4f, 0.9f, 1.0f), Vector3(3.0f, 1.5f, 2.5f));
    Shape(scene, t, "WhiteSphere", Primitives::Sphere(1.0f), Color(0.95f, 0.95f, 0.95f, 1.0f), Vector3(-2.0f, 1.0f, 7.0f));
    Shape(scene, t, "OrangeCone", Primitives::Cone(1.0f, 2.5f), Color(1.0f, 0.55f, 0.15f, 1.0f), Vector3(2.5f, 1.25f, 8.0f));
}

void DemoScenery::Build(engine::Scene& scene) { Add(scene); }

}  // namespace game
