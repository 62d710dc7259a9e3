#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/ActiveList.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
ActiveList<Canvas>& Registry() {
    static ActiveList<Canvas> registry;
    return registry;
}
std::uint64_t g_nextOrder = 0;
} // namespace

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    if (order_ == 0) order_ = ++g_nextOrder;
    Registry().Add(this);
}

void Canvas::OnDisable() {
    Registry().Remove(this);
}

void Canvas::ActiveCanvases(std::vector<Canvas*>& out) {
    Registry().Live(out);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->order_ < b->order_; });
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    ActiveCanvases(out);
    return out;
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = gameObject()->transform()->parent();
    return !parent || !parent->gameObject()->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = gameObject()->transform()->parent(); t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    }
    return root;
}

const Canvas* Canvas::sortingCanvas() const {
    for (const Transform* t = gameObject()->transform(); t; t = t->parent()) {
        const Canvas* c = t->gameObject()->GetComponent<Canvas>();
        if (!c || !c->enabled()) continue;
        if (c->overrideSorting || c->isRootCanvas()) return c;
    }
    return this;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    return currentScale_;
}

float Canvas::textPixelsPerUnit() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) {
        const auto* scaler = root->GetComponent<CanvasScaler>();
        return scaler ? scaler->dynamicPixelsPerUnit : 1.0f;
    }
    return root->scaleFactor();
}

void Canvas::SetEventCamera(Camera* camera) {
    if (!camera) {
        eventCamera = nullptr;
        return;
    }
    eventCamera = [cam = Ref<Camera>(camera)](const Vector2& screenPoint, Ray& ray) {
        if (!cam) return false;
        ray = cam->ScreenPointToRay(screenPoint);
        return true;
    };
}

bool Canvas::ScreenPointToRay(const Vector2& screenPoint, Ray& ray) const {
    const Canvas* root = rootCanvas();
    if (root->renderMode != RenderMode::WorldSpace) {
        ray = Ray(Vector3(screenPoint, -1000.0f), Vector3(0, 0, 1));
        return true;
    }
    return root->eventCamera ? root->eventCamera(screenPoint, ray) : false;
}

void Canvas::PlaceOnScreen(int screenWidth, int screenHeight) {
    if (renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
    const auto* scaler = GetComponent<CanvasScaler>();
    currentScale_ = scaler ? scaler->ScaleFor(screenWidth, screenHeight) : 1.0f;
    if (currentScale_ <= 0) currentScale_ = 1.0f;
    Transform* t = gameObject()->transform();
    const Vector3 centre(static_cast<float>(screenWidth) * 0.5f, static_cast<float>(screenHeight) * 0.5f, 0.0f);
    if (t->parent()) {
        t->SetPositionAndRotation(centre, Quaternion(1, 0, 0, 0));
    } else {
        if (t->localPosition() != centre) t->SetLocalPosition(centre);
        if (t->localRotation() != Quaternion(1, 0, 0, 0)) t->SetLocalRotation(Quaternion(1, 0, 0, 0));
    }
    if (t->localScale() != Vector3(currentScale_)) t->SetLocalScale(Vector3(currentScale_));
    if (auto* rt = GetComponent<RectTransform>()) {
        const Vector2 size(static_cast<float>(screenWidth) / currentScale_, static_cast<float>(screenHeight) / currentScale_);
        if (rt->pivot() != Vector2(0.5f)) rt->SetPivot(Vector2(0.5f));
        if (rt->anchorMin() != Vector2(0.5f) || rt->anchorMax() != Vector2(0.5f)) rt->SetAnchors(Vector2(0.5f), Vector2(0.5f));
        if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    }
}

} // namespace engine
