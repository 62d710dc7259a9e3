#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/math/Ray.h"

namespace engine {

class Camera;
class CanvasScaler;
class RectTransform;

// The root of an interface layer. A screen-space canvas is drawn over the 3D view in screen
// pixels: it places itself at the screen's centre, scaled by its CanvasScaler, and its
// RectTransform spans the screen. A world-space canvas is an object of the 3D scene, drawn by
// the cameras; pointer input reaches it along the ray its eventCamera gives for a screen point.
// A nested canvas with overrideSorting is drawn and hit-tested on its own, at its sortingOrder.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    // World space: the ray through a screen point of the camera that shows this canvas (none:
    // the canvas takes no pointer input). Wired by the scene, typically to Camera::ScreenPointToRay.
    std::function<bool(const Vector2& screenPoint, Ray& ray)> eventCamera;
    // Wires eventCamera to a camera's screen-point ray (none: no pointer input).
    void SetEventCamera(Camera* camera);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The unit this canvas is drawn in: itself when root or sorting on its own, else its parent's.
    const Canvas* sortingCanvas() const;
    // Screen pixels per canvas unit (screen space), from the CanvasScaler on this object.
    float scaleFactor() const;
    bool ScreenPointToRay(const Vector2& screenPoint, Ray& ray) const;
    // Glyph raster resolution for texts of this canvas, in pixels per canvas unit.
    float textPixelsPerUnit() const;

    // Screen-space root canvases follow the screen: centre, scale and size.
    void PlaceOnScreen(int screenWidth, int screenHeight);

    // Enabled canvases, in the order they were enabled first.
    static std::vector<Canvas*> ActiveCanvases();
    static void ActiveCanvases(std::vector<Canvas*>& out);
    std::uint64_t registrationOrder() const { return order_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // What the canvas knows of the tree around it: learnt again when the tree of its root changed
    // (GameObject::treeVersion), so that the questions of every frame need no component look-ups.
    struct TreeFacts {
        const GameObject* root = nullptr;
        std::uint64_t rootId = 0;
        std::uint64_t rootVersion = 0;
        Canvas* rootCanvas = nullptr;
        CanvasScaler* scaler = nullptr;
        RectTransform* rect = nullptr;
        // The first canvas of this object and of every ancestor that has one, upwards.
        std::vector<Canvas*> line;
    };
    const TreeFacts& Facts() const;

    std::uint64_t order_ = 0;
    float currentScale_ = 1.0f;
    mutable TreeFacts facts_;
};

} // namespace engine
