/*
 * Maps points between world, viewport and screen space, builds the view and projection matrices,
 * and keeps the list of awakened cameras that main() and allCameras() search. Screen conversions
 * go through viewport space, and both sides rest on pixelRect(), which follows the target texture
 * or the screen. Nothing but the view matrix is cached, so changes to the public fields show at
 * the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Built on the first call, so it exists whatever order static objects are set up in.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> all;
    return all;
}
}  // namespace

Camera::Camera() = default;

// Leaves the registry, which holds plain pointers and would otherwise keep one to a dead camera.
// The order of the others is preserved, and main() depends on it.
Camera::~Camera() {
    if (!registered_) return;
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// The flag keeps a second Awake from listing the camera twice.
void Camera::Awake() {
    if (registered_) return;
    registered_ = true;
    Registry().push_back(this);
}

const std::vector<Camera*>& Camera::Registered() { return Registry(); }

Camera* Camera::main() {
    for (Camera* c : Registry())
        if (c->IsAlive() && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (c->IsAlive() && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    const float h = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    // The edges are clamped, not the size: x = -0.25 with width 1 gives edges 0 and 0.75, so the
    // visible part is 0.75 of the target's width.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return Rect(x0 * w, y0 * h, std::max(x1 - x0, 0.0f) * w, std::max(y1 - y0, 0.0f) * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    if (aspectSet_) return aspect_;
    const Rect r = pixelRect();
    // An empty rectangle answers 1, which avoids a division by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The cached matrix holds while the transform's version stands still. Only position and
    // rotation enter it, so the object's scale does not affect the view.
    if (viewVersion_ == t->version()) return view_;
    const Matrix4 camToWorld = glm::translate(Matrix4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    // The engine's frame looks along +z; OpenGL's eye space along -z.
    view_ = glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(camToWorld);
    viewVersion_ = t->version();
    return view_;
}

Matrix4 Camera::projectionMatrix() const {
    const float a = aspect();
    // Equal planes or a near plane at 0 would make the projection divide by zero; near 0 becomes
    // 0.0001, and far is pushed at least 0.001 past near.
    const float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, n, f);
    return glm::perspective(fieldOfView * Mathf::Deg2Rad, a, n, f);
}

// Divides the camera-space offset by half the view's extent at that depth. With a 60 degree field
// and depth 10, halfH is about 5.77, so a point 5.77 above the axis gets y = 1.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform* t = transform();
    const Vector3 local = glm::inverse(t->rotation()) * (world - t->position());
    const float d = local.z;
    const float halfH = orthographic ? orthographicSize : std::fabs(d) * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float halfW = halfH * aspect();
    // A perspective point level with the camera has no extent to divide by and is reported at the
    // centre.
    if (halfH <= 0.0f) return Vector3(0.5f, 0.5f, d);
    // Behind the camera the point mirrors through the centre, as a projection does.
    const float sign = (!orthographic && d < 0.0f) ? -1.0f : 1.0f;
    return Vector3(0.5f + 0.5f * sign * local.x / halfW, 0.5f + 0.5f * sign * local.y / halfH, d);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect r = pixelRect();
    return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect r = pixelRect();
    return Vector3(r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

// Undoes WorldToViewportPoint for points ahead of the camera. In perspective, z = 0 collapses to
// the camera's own position whatever x and y are.
Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const Transform* t = transform();
    const float d = v.z;
    const float halfH = orthographic ? orthographicSize : d * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float halfW = halfH * aspect();
    const Vector3 local((v.x * 2.0f - 1.0f) * halfW, (v.y * 2.0f - 1.0f) * halfH, d);
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

// The z of v is ignored, since the start is placed at the near plane. Orthographic rays are
// parallel; the perspective direction is not normalised here.
Ray Camera::ViewportPointToRay(const Vector3& v) const {
    const Transform* t = transform();
    const Vector3 onNear = ViewportToWorldPoint(Vector3(v.x, v.y, nearClipPlane));
    if (orthographic) return Ray(onNear, t->forward());
    return Ray(onNear, onNear - t->position());
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

bool Camera::IsInView(const Bounds& b) const { return SceneRenderer::BoxInFrustum(projectionMatrix() * worldToCameraMatrix(), b); }

void Camera::Render() { SceneRenderer::RenderNow(*this); }

}  // namespace engine
