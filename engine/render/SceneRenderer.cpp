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

// Hook items keep the order they were given in, after the scene's renderers at equal keys.
constexpr std::uint64_t kGivenOrder = ~std::uint64_t{0};

bool OpaqueOrder(const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.viewDepth != b.viewDepth) return a.viewDepth < b.viewDepth;  // front to back: hidden fragments fail early
    return a.order < b.order;
}

bool TransparentOrder(const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue < Material::kQueueOverlay && a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;  // back to front
    return a.order < b.order;  // overlay queues: given order
}

std::vector<Ref<Renderer>>& DisabledWhileVisible() {
    static std::vector<Ref<Renderer>> list;
    return list;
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
    const Vector4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (int i = 0; i < 6; ++i) {
        const Vector3 n(planes[i]);
        planes_[i] = Plane{n, glm::abs(n), planes[i].w};
    }
}

bool SceneRenderer::BoxInFrustum(const Matrix4& m, const Bounds& box) { return Frustum(m).Intersects(box); }

bool SceneRenderer::Frustum::Intersects(const Bounds& box, std::uint8_t& first) const {
    const int tried = first < 6 ? first : 0;
    if (planes_[tried].Outside(box)) return false;
    for (int i = 0; i < 6; ++i) {
        if (i == tried || !planes_[i].Outside(box)) continue;
        first = static_cast<std::uint8_t>(i);
        return false;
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
    v.fogStart = RenderSettings::fogStart();
    v.fogEnd = RenderSettings::fogEnd();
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

Bounds SceneRenderer::ShadowSweep(const Bounds& box, const Vector3& lightDirection) {
    const Vector3 mn = box.min(), mx = box.max();
    const float ground = std::min(0.0f, mn.y);
    // The top of the box travels furthest before it meets the ground; every other point of the
    // box stops sooner, so the box moved that far bounds all of the shadow.
    const Vector3 shift = lightDirection * ((mx.y - ground) / -lightDirection.y);
    Bounds swept = box;
    swept.Encapsulate(Bounds(box.center + shift, box.size()));
    return swept;
}

// Static obstacles keep their sweep from frame to frame, until their bounds or the light change.
const Bounds& SceneRenderer::SweptBounds(const Candidate& c, const Vector3& toGround) {
    Renderer& r = *c.renderer;
    if (r.sweptStamp_ != r.boundsStamp_ || r.sweptAlong_ != toGround) {
        r.swept_ = ShadowSweep(c.bounds, toGround);
        r.sweptStamp_ = r.boundsStamp_;
        r.sweptAlong_ = toGround;
    }
    return r.swept_;
}

void SceneRenderer::NoteDisabled(Renderer& renderer) {
    if (renderer.visible_) DisabledWhileVisible().emplace_back(&renderer);
}

void SceneRenderer::GatherCandidates() {
    candidates_.clear();
    // Enabled renderers are on active objects: no walk up the hierarchy per renderer.
    for (Renderer* r : Renderer::Enabled()) {
        if (!r->IsAlive()) continue;
        const Mesh* mesh = r->DrawnMesh();
        if (!mesh || mesh->subMeshCount() == 0) continue;
        const Bounds& bounds = r->WorldBounds(*mesh);
        candidates_.push_back(Candidate{r, mesh, bounds, r->boundsReach_, 1 << (r->gameObject()->layer() & 31),
                                        r->shadowCastingMode != ShadowCastingMode::Off});
    }
}

void SceneRenderer::Cull(View& v, const LightSetup& light, bool trackVisibility) {
    v.opaque.clear();
    v.transparent.clear();
    v.casters.clear();
    v.culled = false;
    Camera& camera = *v.camera;
    v.setup = ViewFor(camera);
    const ViewSetup& view = v.setup;
    if (view.viewport.width <= 0 || view.viewport.height <= 0) return;
    v.culled = true;
    const Frustum frustum(view.projection * view.view);
    const Vector3 forward = view.rotation * Vector3(0, 0, 1);
    const bool shadows = light.enabled && light.shadows != LightShadows::None;
    ShadowFit fit;
    Vector3 toGround(0.0f);
    bool sweep = false;
    // A camera that sees no layer (one that only clears, as the screen's bars) tests nothing.
    const std::size_t count = camera.cullingMask != 0 ? candidates_.size() : 0;
    if (shadows && count > 0) {
        fit = ShadowFit::Compute(view, light.direction, GLRenderBackend::kShadowMapSize);
        // A light that comes down steeply enough: a caster's shadow lies between it and the ground.
        toGround = fit.forward;
        sweep = toGround.y < -0.05f;
    }

    for (std::size_t n = 0; n < count; ++n) {
        const Candidate& c = candidates_[n];
        if (!(camera.cullingMask & c.layerBit)) continue;
        Renderer* r = c.renderer;
        const bool inView = frustum.Intersects(c.bounds, r->firstOutPlane_);
        bool casts = shadows && c.castsShadows && fit.MayCast(c.bounds, c.reach);
        if (casts && !inView && sweep) casts = frustum.Intersects(SweptBounds(c, toGround), r->firstOutPlaneOfSweep_);
        if (!inView && !casts) continue;
        if (inView && trackVisibility) r->seenFrame_ = frame_;
        const Matrix4& model = r->transform()->localToWorldMatrix();
        const float depth = glm::dot(c.bounds.center - view.position, forward);
        const bool drawn = inView && r->shadowCastingMode != ShadowCastingMode::ShadowsOnly;
        const auto& mats = r->sharedMaterials();
        for (std::size_t i = 0; i < mats.size(); ++i) {
            const Material* m = mats[i].get();
            if (!m) continue;
            DrawItem item;
            item.mesh = c.mesh;
            item.subMesh = std::min(static_cast<int>(i), c.mesh->subMeshCount() - 1);
            item.material = m;
            item.model = model;
            item.receiveShadows = r->receiveShadows;
            item.viewDepth = depth;
            item.order = (r->sequence_ << 8) | std::min<std::uint64_t>(i, 255);
            const Material::DrawValues& values = m->drawValues();
            item.queue = values.queue;
            if (casts) v.casters.push_back(item);
            if (!drawn || values.drawsNothing) continue;
            (item.queue >= Material::kQueueTransparent - 500 ? v.transparent : v.opaque).push_back(item);
        }
    }
    // By index and on a copy: a hook may remove itself (or another) while it runs.
    const auto& cameraHooks = CameraHooks().hooks;
    for (std::size_t h = 0; h < cameraHooks.size(); ++h) {
        const CameraDrawHook hook = cameraHooks[h].second;
        extra_.clear();
        Guarded([&] { hook(camera, extra_); });
        for (DrawItem& item : extra_) {
            if (!item.mesh || !item.material || item.material->drawValues().drawsNothing) continue;
            item.viewDepth = glm::dot(Vector3(item.model[3]) - view.position, forward);
            item.order = kGivenOrder;
            (item.queue >= Material::kQueueTransparent - 500 ? v.transparent : v.opaque).push_back(item);
        }
    }
    std::sort(v.opaque.begin(), v.opaque.end(), OpaqueOrder);
    std::stable_sort(v.transparent.begin(), v.transparent.end(), TransparentOrder);
}

void SceneRenderer::MarkSeen(const Camera& camera) {
    const ViewSetup view = ViewFor(camera);
    if (view.viewport.width <= 0 || view.viewport.height <= 0) return;
    const Frustum frustum(view.projection * view.view);
    for (const Candidate& c : candidates_)
        if ((camera.cullingMask & c.layerBit) && frustum.Intersects(c.bounds, c.renderer->firstOutPlane_))
            c.renderer->seenFrame_ = frame_;
}

void SceneRenderer::NoteSampled(const std::vector<DrawItem>& items, std::vector<const Texture*>& sampled) {
    for (const DrawItem& item : items)
        if (const Texture* t = item.material->drawValues().mainTexture) sampled.push_back(t);
}

void SceneRenderer::RenderNow(Camera& camera) {
    static SceneRenderer once;
    once.GatherCandidates();
    if (once.views_.empty()) once.views_.emplace_back();
    View& v = once.views_.front();
    v.camera = &camera;
    const LightSetup light = CurrentLight();
    once.Cull(v, light, false);
    if (v.culled) Graphics::backend().DrawView(v.setup, light, ViewItems{v.opaque, v.transparent, v.casters});
}

// A view that only clears, when the next view drawn on the same target clears colour and depth
// over all of its rectangle again: nothing of it can be seen. Software GL pays for such a clear
// with a whole pass over the target when a shadow pass comes in between.
bool SceneRenderer::ClearedAgain(std::size_t index) const {
    const View& v = views_[index];
    if (!v.opaque.empty() || !v.transparent.empty()) return false;
    for (std::size_t j = index + 1; j < cameras_.size(); ++j) {
        const View& next = views_[j];
        if (!next.culled) continue;
        if (next.setup.target != v.setup.target) return false;
        const PixelRect& a = v.setup.viewport;
        const PixelRect& b = next.setup.viewport;
        return next.setup.clearColor && next.setup.clearDepth && b.x <= a.x && b.y <= a.y &&
               b.x + b.width >= a.x + a.width && b.y + b.height >= a.y + a.height;
    }
    return false;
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
    GatherCandidates();
    if (views_.size() < cameras_.size()) views_.resize(cameras_.size());

    // The screen's views and the overlay first: what they sample decides which cameras that render
    // into textures are needed this frame.
    sampled_.clear();
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        View& v = views_[i];
        v.camera = cameras_[i];
        v.culled = false;
        if (v.camera->targetTexture) continue;
        Cull(v, light, true);
        NoteSampled(v.opaque, sampled_);
        NoteSampled(v.transparent, sampled_);
    }
    extra_.clear();
    const auto& overlayHooks = OverlayHooks().hooks;
    for (std::size_t h = 0; h < overlayHooks.size(); ++h) {
        const OverlayDrawHook hook = overlayHooks[h].second;
        Guarded([&] { hook(screenWidth, screenHeight, extra_); });
    }
    overlay_.clear();
    for (const DrawItem& item : extra_)
        if (item.material && !item.material->drawValues().drawsNothing) overlay_.push_back(item);
    NoteSampled(overlay_, sampled_);
    // A texture camera may feed another's picture: repeat until no more are needed.
    for (bool more = true; more;) {
        more = false;
        for (std::size_t i = 0; i < cameras_.size(); ++i) {
            View& v = views_[i];
            if (!v.camera->targetTexture || v.culled) continue;
            if (std::find(sampled_.begin(), sampled_.end(), v.camera->targetTexture.get()) == sampled_.end()) continue;
            Cull(v, light, true);
            if (!v.culled) continue;
            NoteSampled(v.opaque, sampled_);
            NoteSampled(v.transparent, sampled_);
            more = true;
        }
    }
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        View& v = views_[i];
        if (v.culled) {
            if (ClearedAgain(i)) continue;
            backend.DrawView(v.setup, light, ViewItems{v.opaque, v.transparent, v.casters});
        } else if (v.camera->targetTexture) {
            MarkSeen(*v.camera);  // not drawn, but what it would see still counts as seen
        }
    }

    if (!overlay_.empty()) {
        ViewSetup overlay;
        overlay.projection = glm::ortho(0.0f, static_cast<float>(screenWidth), 0.0f, static_cast<float>(screenHeight), -1000.0f, 1000.0f);
        overlay.viewport = PixelRect{0, 0, screenWidth, screenHeight};
        overlay.clearColor = overlay.clearDepth = false;
        overlay.depthTest = false;
        overlay.cullBackFaces = false;
        overlay.orthographic = true;
        backend.DrawView(overlay, LightSetup{}, ViewItems{{}, overlay_, {}});
    }
    backend.EndFrame();
    RaiseVisibilityChanges();
}

// Visibility changes, raised after the frame's drawing so a callback may change the scene.
void SceneRenderer::RaiseVisibilityChanges() {
    changed_.clear();
    auto note = [&](Renderer* r) {
        const bool now = r->seenFrame_ == frame_;
        if (now == r->visible_) return;
        r->visible_ = now;
        changed_.emplace_back(r, now);
    };
    for (Renderer* r : Renderer::Enabled())
        if (r->IsAlive()) note(r);
    auto& disabled = DisabledWhileVisible();
    for (const Ref<Renderer>& ref : disabled)
        if (Renderer* r = ref.get()) note(r);
    disabled.clear();
    // In creation order, whatever order the renderers were enabled in.
    std::sort(changed_.begin(), changed_.end(),
              [](const auto& a, const auto& b) { return a.first.get()->sequence_ < b.first.get()->sequence_; });
    for (auto& [ref, nowVisible] : changed_) {
        Renderer* r = ref.get();
        if (!r || !r->gameObject()->activeInHierarchy()) continue;  // inactive objects hear nothing
        const bool visible = nowVisible;  // a lambda may not capture a structured binding (C++17 rule, kept by clang)
        for (const auto& c : r->gameObject()->components()) {
            if (!c->IsAlive()) continue;
            Component* comp = c.get();
            Guarded([&] {
                if (visible)
                    comp->OnBecameVisible();
                else
                    comp->OnBecameInvisible();
            });
        }
    }
}

}  // namespace engine
