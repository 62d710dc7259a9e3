#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

namespace engine {

class Canvas;
class Scene;

// The rectangle of an interface element, placed in its parent's rectangle by anchors (fractions
// of the parent's size), a pivot (fraction of its own size) and an anchored position (offset of
// its pivot from the anchor point). The object's Transform carries the result: its local x and
// y are kept at the pivot's place in the parent's local space, and its local rotation and scale
// turn and scale the element about the pivot.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    // Size along one axis, whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors at the parent's corners with zero offsets: fills the parent.
    void StretchToParent();

    // The rectangle in its own local space (the pivot is the origin).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    RectTransform* parentRect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;

    // Writes the pivot's place into the transform and raises sizeChanged when the size moved
    // since the last call (the interface does this for every element each frame).
    void SyncLayout();
    // The same with the parent's rectangle already known (null: no parent rectangle), as the
    // interface's walk down the tree knows it; returns the element's own rectangle.
    Rect SyncLayoutIn(const Rect* parentRect);
    // The rectangle this element has inside a parent rectangle (null: none).
    Rect RectIn(const Rect* parentRect) const;
    // Raised with the element's new size.
    Event<Vector2> sizeChanged;
    // Counts every edit of any element's anchors, pivot, position or size, and every raise of
    // sizeChanged (whose listeners may edit anything): a rectangle computed while the count stood
    // still is what rect() would give now.
    static std::uint64_t LayoutEdits();

    // A screen point (pixels from the lower left) in the element's local space: for elements of a
    // screen-space canvas directly, for world-space canvases along the canvas's event ray. False
    // when the ray misses the element's plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& element, const Vector2& screenPoint,
                                                   Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& element, const Vector2& screenPoint);
    // The local point where a world ray meets the element's plane.
    static bool RayToLocalPoint(const RectTransform& element, const Ray& ray, Vector2& localPoint, float* distance = nullptr);

    // An object with a RectTransform under parent.
    static RectTransform* Create(Scene& scene, std::string name, Transform* parent);

    void Awake() override;

private:
    void Edited();

    Vector2 anchorMin_{0.5f};
    Vector2 anchorMax_{0.5f};
    Vector2 pivot_{0.5f};
    Vector2 anchoredPosition_{0.0f};
    Vector2 sizeDelta_{100.0f};
    Vector2 lastSize_{-1.0f};
};

} // namespace engine
