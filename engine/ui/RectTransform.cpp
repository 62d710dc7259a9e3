/*
 * Works out an element's rectangle from its parent's rectangle, its anchors, pivot and size delta,
 * and moves its transform to match. The setters store their value and then call Edited, which
 * raises a counter shared by all elements and lays this element out at once. The layout does not
 * visit children; it raises sizeChanged when the size differs from the last one seen. The static
 * functions near the end take rays and screen points into an element's local space, where the
 * pivot is the origin.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {

namespace {
std::uint64_t g_layoutEdits = 0;
} // namespace

std::uint64_t RectTransform::LayoutEdits() { return g_layoutEdits; }

void RectTransform::Edited() {
    ++g_layoutEdits;
    SyncLayout();
}

void RectTransform::Awake() { Edited(); }

void RectTransform::SetAnchorMin(const Vector2& v) { anchorMin_ = v; Edited(); }
void RectTransform::SetAnchorMax(const Vector2& v) { anchorMax_ = v; Edited(); }
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Edited();
}
void RectTransform::SetPivot(const Vector2& v) { pivot_ = v; Edited(); }
void RectTransform::SetAnchoredPosition(const Vector2& v) { anchoredPosition_ = v; Edited(); }
void RectTransform::SetSizeDelta(const Vector2& v) { sizeDelta_ = v; Edited(); }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* parent = parentRect();
    const Vector2 parentSize = parent ? parent->size() : Vector2(0.0f);
    const int i = axis == Axis::Horizontal ? 0 : 1;
    // Solves the size formula of RectIn for the size delta. With a parent 400 wide and anchors at
    // 0 and 0.5, a size of 300 stores 300 - 200 = 100.
    sizeDelta_[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    Edited();
}

void RectTransform::StretchToParent() {
    anchorMin_ = Vector2(0.0f);
    anchorMax_ = Vector2(1.0f);
    anchoredPosition_ = Vector2(0.0f);
    sizeDelta_ = Vector2(0.0f);
    Edited();
}

RectTransform* RectTransform::parentRect() const {
    Transform* parent = gameObject() ? gameObject()->transform()->parent() : nullptr;
    // Only the direct parent counts: a plain object in between cuts the element off from
    // rectangles further up.
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    const RectTransform* parent = parentRect();
    if (!parent) return RectIn(nullptr);
    // Nothing is cached, so each call climbs the chain of parent rectangles. RectIn and
    // SyncLayoutIn spare a caller that already has the parent's rectangle this climb.
    const Rect pr = parent->rect();
    return RectIn(&pr);
}

Rect RectTransform::RectIn(const Rect* parentRect) const {
    const Vector2 parentSize = parentRect ? parentRect->size() : Vector2(0.0f);
    const Vector2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    // The pivot sits at (0, 0). A parent 400 wide, anchors at 0 and 1 and a size delta of -20 give
    // a width of 380, and a pivot of 0.5 makes it run from -190 to 190.
    return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    const Matrix4& m = gameObject()->transform()->localToWorldMatrix();
    // The order is lower left, upper left, upper right, lower right, as seen in local space.
    corners[0] = Vector3(m * Vector4(r.xMin(), r.yMin(), 0, 1));
    corners[1] = Vector3(m * Vector4(r.xMin(), r.yMax(), 0, 1));
    corners[2] = Vector3(m * Vector4(r.xMax(), r.yMax(), 0, 1));
    corners[3] = Vector3(m * Vector4(r.xMax(), r.yMin(), 0, 1));
}

void RectTransform::SyncLayout() {
    if (!gameObject()) return;
    const RectTransform* parent = parentRect();
    if (!parent) {
        SyncLayoutIn(nullptr);
        return;
    }
    const Rect pr = parent->rect();
    SyncLayoutIn(&pr);
}

Rect RectTransform::SyncLayoutIn(const Rect* parentRect) {
    const Rect own = RectIn(parentRect);
    if (!gameObject()) return own;
    Transform* t = gameObject()->transform();
    if (parentRect) {
        const Rect& pr = *parentRect;
        // The anchor point as the pivot sees it: between the two anchors by the pivot's fraction.
        const Vector2 anchor = pr.position() + pr.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
        // The depth is kept, as layout decides only x and y. In a parent running from -200 to 200,
        // anchors at 0.25 and 0.75 with a pivot of 0.5 put the anchor at 0, so an anchored
        // position of 10 gives a local x of 10.
        const Vector3 want(anchor + anchoredPosition_, t->localPosition().z);
        if (want != t->localPosition()) t->SetLocalPosition(want);
    }
    const Vector2 now = own.size();
    if (now != lastSize_) {
        // A negative stored width stands for no size yet, so the first size is recorded without
        // raising the event. The new size is stored before the event, so a listener that lays this
        // element out again at the same size does not raise it twice.
        const bool first = lastSize_.x < 0;
        lastSize_ = now;
        if (!first) {
            ++g_layoutEdits;
            sizeChanged.Raise(now);
        }
    }
    return own;
}

bool RectTransform::RayToLocalPoint(const RectTransform& element, const Ray& ray, Vector2& localPoint, float* distance) {
    const Matrix4 toLocal = element.gameObject()->transform()->worldToLocalMatrix();
    const Vector3 origin(toLocal * Vector4(ray.origin, 1.0f));
    // A w of 0 keeps the translation out of the direction. It is not normalised, so t is no world
    // distance; that is measured between world points below.
    const Vector3 direction(toLocal * Vector4(ray.direction, 0.0f));
    if (std::fabs(direction.z) < 1e-9f) return false;
    const float t = -origin.z / direction.z;
    if (t < 0) return false;
    const Vector3 hit = origin + direction * t;
    localPoint = Vector2(hit);
    if (distance) {
        const Vector3 worldHit(element.gameObject()->transform()->localToWorldMatrix() * Vector4(hit, 1.0f));
        *distance = glm::length(worldHit - ray.origin);
    }
    return true;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& element, const Vector2& screenPoint,
                                                      Vector2& localPoint) {
    const Canvas* canvas = element.GetComponentInParent<Canvas>(true);
    const Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    if (root && root->renderMode == Canvas::RenderMode::WorldSpace) {
        Ray ray;
        if (!root->ScreenPointToRay(screenPoint, ray)) return false;
        return RayToLocalPoint(element, ray, localPoint);
    }
    // Screen space: world units are screen pixels.
    const Matrix4 toLocal = element.gameObject()->transform()->worldToLocalMatrix();
    // Unlike RayToLocalPoint, a negative t is accepted below, so an element at any depth can be
    // hit, even one behind the start of this ray.
    Ray ray(Vector3(screenPoint, -1000.0f), Vector3(0, 0, 1));
    const Vector3 origin(toLocal * Vector4(ray.origin, 1.0f));
    const Vector3 direction(toLocal * Vector4(ray.direction, 0.0f));
    if (std::fabs(direction.z) < 1e-9f) {
        // An element seen edge-on has no single crossing point; the ray's start in local space
        // stands in and the call still succeeds.
        localPoint = Vector2(origin);
        return true;
    }
    const float t = -origin.z / direction.z;
    localPoint = Vector2(origin + direction * t);
    return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& element, const Vector2& screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(element, screenPoint, local)) return false;
    const Rect r = element.rect();
    // All four edges count as inside, so a point on an edge shared by two elements is in both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

RectTransform* RectTransform::Create(Scene& scene, std::string name, Transform* parent) {
    GameObject* go = scene.CreateGameObject(std::move(name), parent);
    if (parent) go->SetLayer(parent->gameObject()->layer());
    return go->AddComponent<RectTransform>();
}

} // namespace engine
