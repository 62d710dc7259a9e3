#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowFit.h"

namespace engine {

namespace {

template <class Hook>
struct HookList {
    std::vector<std::pair<EventToken, Hook>> hooks;
    EventToken next = 0;
};

HookList<SceneRenderer::CameraDrawHook>& CameraHooks() {
    static HookList<SceneRenderer::CameraDrawHook> h;
    return h;
}
HookList<SceneRenderer::OverlayDrawHook>& OverlayHooks() {
    static HookList<SceneRenderer::OverlayDrawHook> h;
    return h;
}

bool OpaqueOrder(const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    return a.viewDepth < b.viewDepth;  // front to back: hidden fragments fail the depth test early
}

bool TransparentOrder(const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue >= Material::kQueueOverlay) return false;  // given order
    return a.viewDepth > b.viewDepth;                      // back to front
}

bool Qualifies(const Renderer* r) {
    return r->IsAlive() && r->isActiveAndEnabled() && r->gameObject()->activeInHierarchy();
}

template <class Hook>
EventToken AddHook(HookList<Hook>& list, Hook hook) {
    list.hooks.emplace_back(++list.next, std::move(hook));
    return list.next;
}

template <class Hook>
void RemoveHook(HookList<Hook>& list, EventToken token) {
    auto& h = list.hooks;
    h.erase(std::remove_if(h.begin(), h.end(), [&](const auto& e) { return e.first == token; }), h.end());
}

}  // namespace

EventToken SceneRenderer::AddCameraDrawHook(CameraDrawHook hook) { return AddHook(CameraHooks(), std::move(hook)); }
void SceneRenderer::RemoveCameraDrawHook(EventToken token) { RemoveHook(CameraHooks(), token); }
EventToken SceneRenderer::AddOverlayDrawHook(OverlayDrawHook hook) { return AddHook(OverlayHooks(), std::move(hook)); }
void SceneRenderer::RemoveOverlayDrawHook(EventToken token) { RemoveHook(OverlayHooks(), token); }

// Planes from the clip matrix (Gribb and Hartmann); a box is out when it lies wholly behind one.
SceneRenderer::Frustum::Frustum(const Matrix4& m) {
    const glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
}

bool SceneRenderer::BoxInFrustum(const Matrix4& m, const Bounds& box) { return Frustum(m).Intersects(box); }

bool SceneRenderer::Frustum::Intersects(const Bounds& box) const {
    for (const auto& p : planes) {
        const Vector3 n(p);
        const float r = box.extents.x * std::fabs(n.x) + box.extents.y * std::fabs(n.y) + box.extents.z * std::fabs(n.z);
        if (glm::dot(n, box.center) + p.w + r < 0.0f) return false;
    }
    return true;
}

ViewSetup SceneRenderer::ViewFor(const Camera& c) {
    ViewSetup v;
    v.view = c.worldToCameraMatrix();
    v.projection = c.projectionMatrix();
    v.position = c.transform()->position();
    v.rotation = c.transform()->rotation();
    v.orthographic = c.orthographic;
    v.fieldOfView = c.fieldOfView;
    v.orthographicSize = c.orthographicSize;
    v.aspect = c.aspect();
    v.nearClip = c.nearClipPlane;
    v.farClip = c.farClipPlane;
    v.shadowDistance = RenderSettings::shadowDistance();
    const Rect r = c.pixelRect();
    v.viewport = PixelRect{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                           static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
    v.target = c.targetTexture.get();
    switch (c.clearFlags) {
        case CameraClearFlags::Skybox:
            v.clearColor = v.clearDepth = true;
            v.background = Color(c.backgroundColor.r, c.backgroundColor.g, c.backgroundColor.b, 1.0f);
            break;
        case CameraClearFlags::SolidColor:
            v.clearColor = v.clearDepth = true;
            v.background = c.backgroundColor;
            break;
        case CameraClearFlags::Depth:
            v.clearColor = false;
            v.clearDepth = true;
            break;
        case CameraClearFlags::Nothing:
            v.clearColor = v.clearDepth = false;
            break;
    }
    return v;
}

LightSetup SceneRenderer::CurrentLight() {
    LightSetup l;
    l.ambient = RenderSettings::ambientLight();
    if (Light* light = Light::MainDirectional()) {
        l.enabled = true;
        l.direction = light->transform()->forward();
        l.color = light->color;
        l.intensity = light->intensity;
        l.shadows = light->shadows;
        l.shadowStrength = light->shadowStrength;
    }
    return l;
}

void SceneRenderer::DrawCamera(Camera& camera, const LightSetup& light, bool trackVisibility) {
    opaque_.clear();
    transparent_.clear();
    casters_.clear();
    const ViewSetup view = ViewFor(camera);
    if (view.viewport.width <= 0 || view.viewport.height <= 0) return;
    const Frustum frustum(view.projection * view.view);
    const Vector3 forward = view.rotation * Vector3(0, 0, 1);
    const bool shadows = light.enabled && light.shadows != LightShadows::None;
    ShadowFit fit;
    if (shadows) fit = ShadowFit::Compute(view, light.direction, GLRenderBackend::kShadowMapSize);

    for (Renderer* r : Renderer::All()) {
        if (!Qualifies(r)) continue;
        if (!(camera.cullingMask & (1 << (r->gameObject()->layer() & 31)))) continue;
        const Mesh* mesh = r->DrawnMesh();
        if (!mesh || mesh->subMeshCount() == 0) continue;
        const Bounds b = r->bounds();
        const bool inView = frustum.Intersects(b);
        const bool casts = shadows && r->shadowCastingMode != ShadowCastingMode::Off && fit.MayCast(b);
        if (!inView && !casts) continue;
        if (inView && trackVisibility) r->seenFrame_ = frame_;
        const Matrix4& model = r->transform()->localToWorldMatrix();
        const float depth = glm::dot(b.center - view.position, forward);
        const auto& mats = r->sharedMaterials();
        for (std::size_t i = 0; i < mats.size(); ++i) {
            const Material* m = mats[i].get();
            if (!m) continue;
            DrawItem item;
            item.mesh = mesh;
            item.subMesh = std::min(static_cast<int>(i), mesh->subMeshCount() - 1);
            item.material = m;
            item.model = model;
            item.receiveShadows = r->receiveShadows;
            item.viewDepth = depth;
            item.queue = m->drawValues().queue;
            if (casts) casters_.push_back(item);
            if (!inView || r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
            (item.queue >= Material::kQueueTransparent - 500 ? transparent_ : opaque_).push_back(item);
        }
    }
    // By index and on a copy: a hook may remove itself (or another) while it runs.
    const auto& cameraHooks = CameraHooks().hooks;
    for (std::size_t h = 0; h < cameraHooks.size(); ++h) {
        const CameraDrawHook hook = cameraHooks[h].second;
        extra_.clear();
        Guarded([&] { hook(camera, extra_); });
        for (DrawItem& item : extra_) {
            if (!item.mesh || !item.material) continue;
            item.viewDepth = glm::dot(Vector3(item.model[3]) - view.position, forward);
            (item.queue >= Material::kQueueTransparent - 500 ? transparent_ : opaque_).push_back(item);
        }
    }
    std::sort(opaque_.begin(), opaque_.end(), OpaqueOrder);
    std::stable_sort(transparent_.begin(), transparent_.end(), TransparentOrder);
    Graphics::backend().DrawView(view, light, ViewItems{opaque_, transparent_, casters_});
}

void SceneRenderer::RenderNow(Camera& camera) {
    static SceneRenderer once;
    once.DrawCamera(camera, CurrentLight(), false);
}

void SceneRenderer::RenderFrame(int screenWidth, int screenHeight) {
    ++frame_;
    RenderBackend& backend = Graphics::backend();
    backend.BeginFrame(screenWidth, screenHeight);
    const LightSetup light = CurrentLight();

    cameras_.clear();
    for (Camera* c : Camera::Registered())
        if (c->IsAlive() && c->isActiveAndEnabled() && c->gameObject()->activeInHierarchy()) cameras_.push_back(c);
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    for (Camera* c : cameras_) DrawCamera(*c, light, true);

    extra_.clear();
    const auto& overlayHooks = OverlayHooks().hooks;
    for (std::size_t h = 0; h < overlayHooks.size(); ++h) {
        const OverlayDrawHook hook = overlayHooks[h].second;
        Guarded([&] { hook(screenWidth, screenHeight, extra_); });
    }
    if (!extra_.empty()) {
        ViewSetup overlay;
        overlay.projection = glm::ortho(0.0f, static_cast<float>(screenWidth), 0.0f, static_cast<float>(screenHeight), -1000.0f, 1000.0f);
        overlay.viewport = PixelRect{0, 0, screenWidth, screenHeight};
        overlay.clearColor = overlay.clearDepth = false;
        overlay.depthTest = false;
        overlay.cullBackFaces = false;
        overlay.orthographic = true;
        backend.DrawView(overlay, LightSetup{}, ViewItems{{}, extra_, {}});
    }
    backend.EndFrame();

    // Visibility changes, raised after the frame's drawing so a callback may change the scene.
    changed_.clear();
    for (Renderer* r : Renderer::All()) {
        if (!r->IsAlive()) continue;
        const bool now = r->seenFrame_ == frame_;
        if (now != r->visible_) {
            r->visible_ = now;
            changed_.emplace_back(r, now);
        }
    }
    for (auto& [ref, nowVisible] : changed_) {
        Renderer* r = ref.get();
        if (!r || !r->gameObject()->activeInHierarchy()) continue;  // inactive objects hear nothing
        for (const auto& c : r->gameObject()->components()) {
            if (!c->IsAlive()) continue;
            Component* comp = c.get();
            Guarded([&] {
                if (nowVisible)
                    comp->OnBecameVisible();
                else
                    comp->OnBecameInvisible();
            });
        }
    }
}

}  // namespace engine
