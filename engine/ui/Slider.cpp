/*
 * Maps a pointer position to a value and the value back to the anchors of the fill and the handle.
 * Presses and drags go through UpdateDrag to a fraction of the click area, then through
 * SetNormalizedValue to Set, where value changes are clamped, compared, drawn and announced. A
 * press must come before a drag, because it sets the offset that drags subtract.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Slider::OnEnable() {
    // Fits the stored value to the current limits without raising the event. The visuals are
    // updated separately because Set returns early when the value is unchanged.
    Set(value_, false);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // Mathf.Clamp order: below the minimum gives the minimum, else above the maximum the maximum.
    if (v < minValue_) v = minValue_;
    else if (v > maxValue_) v = maxValue_;
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    if (clamped == value_) return;
    // The value and visuals are updated before listeners run, so they see the new state, and a
    // listener setting the same value again stops at the comparison above.
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    if (v == minValue_) return;
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (v == maxValue_) return;
    maxValue_ = v;
    Set(value_, true);
    // Needed even when the value stands: with a minimum of 0 and a value of 5, raising the maximum
    // from 10 to 20 moves the handle from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    if (whole == wholeNumbers_) return;
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below.
    if (maxValue_ == minValue_) return 0.0f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 min = fill->anchorMin(), max = fill->anchorMax();
        if (Reversed()) {
            min[axis] = 1.0f - t;
            max[axis] = 1.0f;
        } else {
            min[axis] = 0.0f;
            max[axis] = t;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 min = handle->anchorMin(), max = handle->anchorMax();
        // Equal anchors make the handle a point on this axis, so its size there comes from its
        // sizeDelta alone; the other axis keeps its anchors.
        min[axis] = max[axis] = Reversed() ? 1.0f - t : t;
        handle->SetAnchors(min, max);
    }
}

RectTransform* Slider::ClickRect() const {
    if (RectTransform* handle = handleRect.get())
        if (RectTransform* area = handle->parentRect()) return area;
    if (RectTransform* fill = fillRect.get())
        if (RectTransform* area = fill->parentRect()) return area;
    return GetComponent<RectTransform>();
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = ClickRect();
    if (!area) return;
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*area, eventData.position, local)) return;
    const Rect r = area->rect();
    const int axis = Axis();
    const float extent = r.size()[axis];
    if (extent <= 0) return;
    // The rectangle's position is its lower corner relative to the pivot. In an area 200 wide
    // starting at -100, a local x of 50 with no offset gives 150 / 200 = 0.75, or 0.25 when
    // reversed.
    float t = (local[axis] - offset_[axis] - r.position()[axis]) / extent;
    if (Reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(eventData);
    // An offset left from an earlier press on the handle would shift a press elsewhere on the
    // track.
    offset_ = Vector2(0.0f);
    // A press on the handle keeps the handle under the finger rather than jumping to it.
    RectTransform* handle = handleRect.get();
    RectTransform* area = ClickRect();
    if (handle && area && RectTransform::RectangleContainsScreenPoint(*handle, eventData.position)) {
        Vector2 local;
        if (RectTransform::ScreenPointToLocalPointInRectangle(*area, eventData.position, local)) {
            Vector3 corners[4];
            handle->GetWorldCorners(corners);
            const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
            const Vector3 centreInArea(area->gameObject()->transform()->worldToLocalMatrix() * Vector4(centre, 1.0f));
            // Opposite corners average to the handle's centre, which is brought into the area's
            // space so both points share units. A press 6 right of the centre stores 6, which
            // UpdateDrag takes off again.
            offset_ = local - Vector2(centreInArea);
        }
        return;
    }
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

} // namespace engine
