/*
 * Keeps the enabled canvases in a shared registry and works out, for one canvas, which canvas is
 * its root, which one it is drawn with and how screen points reach it. The questions about the
 * tree go through Facts(), a cache refilled when the root object or its tree version differs.
 * PlaceOnScreen stores the scale that scaleFactor reads later; until it has run, the scale is 1.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/ActiveList.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
// A function-local static is built on first use, so a canvas enabled during static initialisation
// still finds it.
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
    // Zero means not numbered yet, hence the pre-increment. The number survives disabling, so a
    // canvas enabled again keeps its place.
    if (order_ == 0) order_ = ++g_nextOrder;
    Registry().Add(this);
}

void Canvas::OnDisable() {
    Registry().Remove(this);
}

void Canvas::ActiveCanvases(std::vector<Canvas*>& out) {
    Registry().Live(out);
    // The registry appends a canvas again after each disable and enable, so its own order is not
    // that of first enabling; the numbers restore it.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->order_ < b->order_; });
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    ActiveCanvases(out);
    return out;
}

const Canvas::TreeFacts& Canvas::Facts() const {
    const Transform* top = gameObject()->transform();
    while (top->parent()) top = top->parent();
    const GameObject* root = top->gameObject();
    // The id is compared as well as the address, since a new root may occupy the address of a
    // destroyed one.
    if (facts_.root == root && facts_.rootId == root->GetInstanceID() && facts_.rootVersion == root->treeVersion())
        return facts_;
    facts_.root = root;
    facts_.rootId = root->GetInstanceID();
    facts_.rootVersion = root->treeVersion();
    facts_.scaler = GetComponent<CanvasScaler>();
    facts_.rect = GetComponent<RectTransform>();
    facts_.line.clear();
    // Runs from this object upwards, so the front is the nearest canvas and the back the top-most.
    // With canvases A > B > C, C gets the line C, B, A and the root A.
    for (const Transform* t = gameObject()->transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) facts_.line.push_back(c);
    // The top-most canvas above this object (the own object's canvas does not count).
    facts_.rootCanvas = const_cast<Canvas*>(this);
    const bool ownObjectHasOne = !facts_.line.empty() && facts_.line.front()->gameObject() == gameObject();
    if (facts_.line.size() > (ownObjectHasOne ? 1u : 0u)) facts_.rootCanvas = facts_.line.back();
    return facts_;
}

bool Canvas::isRootCanvas() const {
    const TreeFacts& facts = Facts();
    const bool ownObjectHasOne = !facts.line.empty() && facts.line.front()->gameObject() == gameObject();
    return facts.line.size() == (ownObjectHasOne ? 1u : 0u);
}

Canvas* Canvas::rootCanvas() const { return Facts().rootCanvas; }

const Canvas* Canvas::sortingCanvas() const {
    const std::vector<Canvas*>& line = Facts().line;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Canvas* c = line[i];
        // A disabled canvas is passed over even at the end of the line. If the root is disabled
        // and no enabled canvas sorts on its own, the loop finds nothing and this canvas is
        // returned.
        if (!c->enabled()) continue;
        // The last of the line has no canvas above it: a root.
        if (c->overrideSorting || i + 1 == line.size()) return c;
    }
    return this;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // The root is its own rootCanvas, so this recursion ends after one step.
    if (root != this) return root->scaleFactor();
    return currentScale_;
}

float Canvas::textPixelsPerUnit() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) {
        const CanvasScaler* scaler = root->Facts().scaler;
        return scaler ? scaler->dynamicPixelsPerUnit : 1.0f;
    }
    return root->scaleFactor();
}

void Canvas::SetEventCamera(Camera* camera) {
    if (!camera) {
        eventCamera = nullptr;
        return;
    }
    // The lambda holds a Ref, which reads as null once the camera is destroyed; the canvas then
    // gets no ray.
    eventCamera = [cam = Ref<Camera>(camera)](const Vector2& screenPoint, Ray& ray) {
        if (!cam) return false;
        ray = cam->ScreenPointToRay(screenPoint);
        return true;
    };
}

bool Canvas::ScreenPointToRay(const Vector2& screenPoint, Ray& ray) const {
    const Canvas* root = rootCanvas();
    if (root->renderMode != RenderMode::WorldSpace) {
        // An overlay canvas lies at z = 0 in screen pixels, so the ray starts in front of it at
        // the same x and y and runs straight along z.
        ray = Ray(Vector3(screenPoint, -1000.0f), Vector3(0, 0, 1));
        return true;
    }
    return root->eventCamera ? root->eventCamera(screenPoint, ray) : false;
}

void Canvas::PlaceOnScreen(int screenWidth, int screenHeight) {
    if (renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
    const CanvasScaler* scaler = Facts().scaler;
    currentScale_ = scaler ? scaler->ScaleFor(screenWidth, screenHeight) : 1.0f;
    // The scale divides the screen size below, so a zero or negative scale factor from the scaler
    // must not get through.
    if (currentScale_ <= 0) currentScale_ = 1.0f;
    Transform* t = gameObject()->transform();
    const Vector3 centre(static_cast<float>(screenWidth) * 0.5f, static_cast<float>(screenHeight) * 0.5f, 0.0f);
    if (t->parent()) {
        t->SetPositionAndRotation(centre, Quaternion(1, 0, 0, 0));
    } else {
        // Values are written only where they differ, so an unchanged screen leaves the transform
        // alone.
        if (t->localPosition() != centre) t->SetLocalPosition(centre);
        if (t->localRotation() != Quaternion(1, 0, 0, 0)) t->SetLocalRotation(Quaternion(1, 0, 0, 0));
    }
    if (t->localScale() != Vector3(currentScale_)) t->SetLocalScale(Vector3(currentScale_));
    if (RectTransform* rt = Facts().rect) {
        // Canvas units are pixels divided by the scale: a 540 x 960 screen at scale 0.5 gives 1080
        // x 1920 units.
        const Vector2 size(static_cast<float>(screenWidth) / currentScale_, static_cast<float>(screenHeight) / currentScale_);
        if (rt->pivot() != Vector2(0.5f)) rt->SetPivot(Vector2(0.5f));
        if (rt->anchorMin() != Vector2(0.5f) || rt->anchorMax() != Vector2(0.5f)) rt->SetAnchors(Vector2(0.5f), Vector2(0.5f));
        if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    }
}

} // namespace engine
