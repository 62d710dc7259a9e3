#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CullCells.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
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

template <class Item>
bool OpaqueOrder(const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.viewDepth != b.viewDepth) return a.viewDepth < b.viewDepth;  // front to back: hidden fragments fail early
    return a.order < b.order;
}

template <class Item>
bool TransparentOrder(const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue < Material::kQueueOverlay && a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;  // back to front
    return a.order < b.order;  // overlay queues: given order
}

// What the draw order looks at, with the item's place. `rank` holds the queue and the depth as
// one number that orders as they do, so that with the order beside it one wide comparison
// answers as the full order does.
struct SortKey {
    unsigned __int128 rankAndOrder;
    std::uint32_t index;
};

// The bits of a float that is not NaN, turned to order as the floats do (-0 as +0).
std::uint32_t OrderedBits(float f) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(f + 0.0f);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

std::uint64_t Rank(int queue, float viewDepth, bool transparent) {
    const std::uint64_t q = static_cast<std::uint32_t>(queue) ^ 0x80000000u;
    const std::uint32_t depth = !transparent                        ? OrderedBits(viewDepth)
                                : queue < Material::kQueueOverlay ? ~OrderedBits(viewDepth)  // back to front
                                                                   : 0u;
    return q << 32 | depth;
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
    for (int lane = 0; lane < 8; ++lane) {
        const Vector4& p = planes[lane % 6];
        const int g = lane / 4, i = lane % 4;
        nx_[g][i] = p.x;
        ny_[g][i] = p.y;
        nz_[g][i] = p.z;
        ax_[g][i] = std::fabs(p.x);
        ay_[g][i] = std::fabs(p.y);
        az_[g][i] = std::fabs(p.z);
        w_[g][i] = p.w;
    }
}

bool SceneRenderer::BoxInFrustum(const Matrix4& m, const Bounds& box) { return Frustum(m).Intersects(box); }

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
const Bounds& SceneRenderer::SweptBounds(Renderer& r, const Vector3& toGround) {
    if (r.sweptStamp_ != r.boundsStamp_ || r.sweptAlong_ != toGround) {
        r.swept_ = ShadowSweep(r.worldBounds_, toGround);
        r.sweptStamp_ = r.boundsStamp_;
        r.sweptAlong_ = toGround;
    }
    return r.swept_;
}

// A cell's members inside its box have their sweeps inside the box's sweep: each reaches down at
// most as far, along the same light.
const Bounds& SceneRenderer::SweptBox(CullCells::Cell& cell, const Vector3& toGround) {
    if (!cell.sweptValid || cell.sweptAlong != toGround) {
        cell.swept = ShadowSweep(cell.box, toGround);
        cell.sweptAlong = toGround;
        cell.sweptValid = true;
    }
    return cell.swept;
}

void SceneRenderer::See(Renderer& r) {
    if (r.seenFrame_ == frame_) return;
    r.seenFrame_ = frame_;
    seen_.push_back(&r);
}

void SceneRenderer::NoteDisabled(Renderer& renderer) {
    if (renderer.visible_) DisabledWhileVisible().emplace_back(&renderer);
}

void SceneRenderer::GatherCandidates() {
    CullCells& cells = CullCells::Shared();
    std::vector<Renderer*>& stale = Renderer::Stale();
    // A mesh edited in place may change the bounds of every renderer that draws it.
    static std::uint64_t editsSeen = 0;
    if (Mesh::drawnEdits() != editsSeen || !walkOnlyChanged) {
        editsSeen = Mesh::drawnEdits();
        for (Renderer* r : Renderer::Enabled()) r->MarkStale();
    }
    std::size_t kept = 0;
    for (Renderer* r : stale) {
        if (!r) continue;
        const Mesh* mesh = !r->IsAlive()         ? nullptr
                           : r->isMeshRenderer_ ? static_cast<const MeshRenderer*>(r)->MeshRenderer::DrawnMesh()
                                                : r->DrawnMesh();
        if (!mesh || mesh->subMeshCount() == 0) {
            r->drawnMesh_ = nullptr;
            cells.Remove(*r);
        } else {
            r->drawnMesh_ = mesh;
            r->WorldBounds(*mesh);
            cells.Place(*r);
        }
        // Nothing tells of a filter added later, of an edit that gives an empty mesh sub-meshes,
        // or of what other renderers draw: those are asked again next frame.
        if (mesh && r->isMeshRenderer_ && mesh->subMeshCount() > 0) {
            mesh->WatchEdits();
            r->staleSlot_ = Renderer::kNotStale;
            continue;
        }
        r->staleSlot_ = kept;
        stale[kept++] = r;
    }
    stale.resize(kept);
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
    const bool sees = camera.cullingMask != 0;
    if (shadows && sees) {
        fit = ShadowFit::Compute(view, light.direction, GLRenderBackend::kShadowMapSize);
        // A light that comes down steeply enough: a caster's shadow lies between it and the ground.
        toGround = fit.forward;
        sweep = toGround.y < -0.05f;
    }

    passed_.clear();
    // Nothing in the cell is seen, and nothing in it can throw a shadow into the view. A cell
    // whose sweep lies out lies out itself: its box is inside its sweep.
    auto passOver = [&](CullCells::Cell& cell) {
        if (!skipCellsOutOfView || cell.loose) return false;
        if (!shadows) return frustum.SurelyOutside(cell.box);
        if (sweep && frustum.SurelyOutside(SweptBox(cell, toGround))) return true;
        return frustum.SurelyOutside(cell.box) && fit.NoneMayCast(cell.box, cell.reach);
    };
    static const std::vector<CullCells::Cell*> none;
    for (CullCells::Cell* cell : sees ? CullCells::Shared().Active() : none) {
        if (passOver(*cell)) continue;
        for (Renderer* r : cell->members) {
            if (!(camera.cullingMask & (1 << (r->gameObject()->layer() & 31)))) continue;
            const Bounds& bounds = r->worldBounds_;
            const bool inView = frustum.Intersects(bounds);
            bool casts = shadows && r->shadowCastingMode != ShadowCastingMode::Off && fit.MayCast(bounds, r->boundsReach_);
            if (casts && !inView && sweep) casts = frustum.Intersects(SweptBounds(*r, toGround));
            if (inView || casts) passed_.push_back(Passed{r->registryIndex_} << 2 | (casts ? kCasts : 0) | (inView ? kInView : 0));
        }
    }
    // Items in the order of the enabled renderers, as when every one is tested in turn.
    std::sort(passed_.begin(), passed_.end());
    const std::vector<Renderer*>& enabled = Renderer::Enabled();
    for (const Passed p : passed_) {
        Renderer* r = enabled[p >> 2];
        const bool inView = p & kInView, casts = p & kCasts;
        if (inView && trackVisibility) See(*r);
        const Mesh* mesh = r->drawnMesh_;
        const Matrix4& model = r->transform()->localToWorldMatrix();
        const float depth = glm::dot(r->worldBounds_.center - view.position, forward);
        const bool drawn = inView && r->shadowCastingMode != ShadowCastingMode::ShadowsOnly;
        const auto& mats = r->sharedMaterials();
        for (std::size_t i = 0; i < mats.size(); ++i) {
            const Material* m = mats[i].get();
            if (!m) continue;
            const Material::DrawValues& values = m->drawValues();
            const bool shown = drawn && !values.drawsNothing;
            if (!casts && !shown) continue;
            std::vector<DrawItem>& list = values.queue >= Material::kQueueTransparent - 500 ? v.transparent : v.opaque;
            // Made where it goes first, each field written once; copied only when it goes to both lists.
            const DrawItem& item = (casts ? v.casters : list)
                                       .emplace_back(mesh, std::min(static_cast<int>(i), mesh->subMeshCount() - 1), m, model,
                                                     r->receiveShadows, depth, values.queue,
                                                     (r->sequence_ << 8) | std::min<std::uint64_t>(i, 255));
            if (casts && shown) list.push_back(item);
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
    SortItems(v.opaque, false);
    SortItems(v.transparent, true);
}

// Through small keys instead of moving the items themselves: the sort sees the same answers in
// the same sequence, so it makes the same permutation, ties included.
void SceneRenderer::SortItems(std::vector<DrawItem>& items, bool transparent) {
    static std::vector<SortKey> keys;
    static std::vector<DrawItem> scratch;
    keys.clear();
    bool ranked = true;  // no depth is NaN: the ranks answer every comparison as the full order does
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        ranked = ranked && !std::isnan(item.viewDepth);
        const unsigned __int128 rank = ranked ? Rank(item.queue, item.viewDepth, transparent) : 0u;
        keys.push_back(SortKey{rank << 64 | item.order, static_cast<std::uint32_t>(i)});
    }
    const DrawItem* at = items.data();
    if (transparent && ranked) {
        std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
            return a.rankAndOrder != b.rankAndOrder ? a.rankAndOrder < b.rankAndOrder : a.index < b.index;
        });
    } else if (transparent) {
        // Stable: equal keys keep their places, which the index tells (no buffer to allocate).
        std::sort(keys.begin(), keys.end(), [at](const SortKey& a, const SortKey& b) {
            if (TransparentOrder(at[a.index], at[b.index])) return true;
            return !TransparentOrder(at[b.index], at[a.index]) && a.index < b.index;
        });
    } else if (ranked) {
        std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) { return a.rankAndOrder < b.rankAndOrder; });
    } else {
        std::sort(keys.begin(), keys.end(), [at](const SortKey& a, const SortKey& b) { return OpaqueOrder(at[a.index], at[b.index]); });
    }
    scratch.clear();
    for (const SortKey& k : keys) scratch.push_back(items[k.index]);
    items.swap(scratch);
}

void SceneRenderer::MarkSeen(const Camera& camera) {
    const ViewSetup view = ViewFor(camera);
    if (view.viewport.width <= 0 || view.viewport.height <= 0) return;
    const Frustum frustum(view.projection * view.view);
    for (Renderer* r : Renderer::Enabled())
        if (r->drawnMesh_ && (camera.cullingMask & (1 << (r->gameObject()->layer() & 31))) &&
            frustum.Intersects(r->worldBounds_))
            See(*r);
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
    // Unique across instances: a renderer seen by one is never taken as seen by another.
    static std::uint64_t frames = 0;
    frame_ = ++frames;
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
    }
    extra_.clear();
    const auto& overlayHooks = OverlayHooks().hooks;
    for (std::size_t h = 0; h < overlayHooks.size(); ++h) {
        const OverlayDrawHook hook = overlayHooks[h].second;
        Guarded([&] { hook(screenWidth, screenHeight, extra_); });
    }
    overlay_.clear();
    // An overlay item that covers the screen hides the screen's views and the overlay before it:
    // they are culled, so that what they see counts as seen, but need not be drawn. Only in a
    // cover's first frame (the program's first is the opening's splash): from its second on all
    // is drawn as before, so that the driver has built what they need by the time it lifts.
    bool screenCovered = false;
    std::size_t coverAt = 0;
    for (const DrawItem& item : extra_) {
        if (!item.material || item.material->drawValues().drawsNothing) continue;
        if (item.coversScreen) {
            coverAt = overlay_.size();
            screenCovered = true;
        }
        overlay_.push_back(item);
    }
    const bool hideCovered = screenCovered && !coveredBefore_;
    coveredBefore_ = screenCovered;
    if (hideCovered) overlay_.erase(overlay_.begin(), overlay_.begin() + static_cast<std::ptrdiff_t>(coverAt));
    for (std::size_t i = 0; i < cameras_.size() && !hideCovered; ++i) {
        if (!views_[i].culled) continue;
        NoteSampled(views_[i].opaque, sampled_);
        NoteSampled(views_[i].transparent, sampled_);
    }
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
            if ((hideCovered && !v.camera->targetTexture) || ClearedAgain(i)) continue;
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
        r->SetVisible(now);
        changed_.emplace_back(r, now);
    };
    if (walkOnlyChanged) {
        // Of the enabled renderers only those visible until now and those seen now can change.
        for (Renderer* r : Renderer::VisibleList())
            if (r->seenFrame_ != frame_ && r->registered_ && r->IsAlive()) changed_.emplace_back(r, false);
        for (Renderer* r : seen_)
            if (!r->visible_ && r->registered_ && r->IsAlive()) changed_.emplace_back(r, true);
        for (auto& [ref, nowVisible] : changed_) ref.get()->SetVisible(nowVisible);
    } else {
        for (Renderer* r : Renderer::Enabled())
            if (r->IsAlive()) note(r);
    }
    seen_.clear();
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
