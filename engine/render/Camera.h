#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A camera in the engine's left-handed frame: it looks along its object's forward (z) axis with
// x to the right and y up. Screen points are pixels from the lower-left corner of the screen (or
// of the target texture); their z is the distance along the camera's forward axis. Viewport
// points run 0..1 over the camera's rectangle.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    float depth = 0.0f;  // lower depths draw first
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    int cullingMask = ~0;  // one bit per layer
    std::shared_ptr<RenderTexture> targetTexture;

    // Width over height of the pixel rectangle, unless set.
    float aspect() const;
    void SetAspect(float a) {
        aspect_ = a;
        aspectSet_ = true;
    }
    void ResetAspect() { aspectSet_ = false; }

    // The camera's rectangle in pixels of its target (rect clamped to 0..1).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // Matrices in OpenGL's convention (camera space looks down -z), as the back ends use them.
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;  // z: distance along forward
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;      // z: distance along forward
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // Rays start on the near plane; perspective rays spread from the camera's position.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const { return ScreenPointToRay(Vector3(screen, 0.0f)); }

    // Whether a world box touches the view volume.
    bool IsInView(const Bounds& worldBounds) const;

    // Renders this camera now, into its target texture or the screen.
    void Render();

    void Awake() override;

    // The first active, enabled camera tagged "MainCamera".
    static Camera* main();
    // Active, enabled cameras in creation order.
    static std::vector<Camera*> allCameras();
    static const std::vector<Camera*>& Registered();

private:
    float aspect_ = 1.0f;
    bool aspectSet_ = false;
    bool registered_ = false;
    // The view matrix as of the transform's version viewVersion_ (cameras that stand still).
    mutable Matrix4 view_{1.0f};
    mutable unsigned viewVersion_ = ~0u;
};

}  // namespace engine
