/*
 * Finds a scene object by name and works out the screen point where a scripted tap should land on
 * it. Interface elements are tried first and take their point from the layout, passing through the
 * main camera only when their canvas isn't a screen overlay; other objects are projected through a
 * camera.
 */
#include "app/ScriptTargets.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/ClickableMesh.h"

namespace app {

bool ResolveScriptTarget(engine::Scene& scene, const std::string& name, engine::Vector2& screenPoint) {
    engine::GameObject* go = scene.Find(name);
    if (!go) return false;
    engine::Camera* cam = engine::Camera::main();
    if (auto* rt = go->GetComponent<engine::RectTransform>()) {
        engine::Vector3 corners[4];
        rt->GetWorldCorners(corners);
        const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        const engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>();
        // The render mode is read from the root canvas, so an element in a nested canvas follows
        // the outermost one.
        if (canvas) canvas = canvas->rootCanvas();
        // A screen-space canvas lays its elements out in screen pixels.
        if (!canvas || canvas->renderMode == engine::Canvas::RenderMode::ScreenSpaceOverlay) {
            screenPoint = engine::Vector2(centre.x, centre.y);
            return true;
        }
        if (!cam) return false;
        const engine::Vector3 s = cam->WorldToScreenPoint(centre);
        screenPoint = engine::Vector2(s.x, s.y);
        // Points behind the camera get coordinates too, so depth decides; screenPoint is written
        // even when the answer is false.
        return s.z > 0.0f;
    }
    // A tappable 3D object is seen through the camera its taps are cast from (the menu's).
    if (auto* clickable = go->GetComponent<game::ClickableMesh>(); clickable && clickable->cam) cam = clickable->cam.get();
    if (!cam) return false;
    engine::Vector3 world = go->transform()->position();
    if (auto* r = go->GetComponent<engine::Renderer>()) world = r->bounds().center;
    const engine::Vector3 s = cam->WorldToScreenPoint(world);
    screenPoint = engine::Vector2(s.x, s.y);
    return s.z > 0.0f;
}

}  // namespace app
