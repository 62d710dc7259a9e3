/*
 * Turns a vertical drag into an offset of the content's anchored position. The start of a drag
 * records the pointer's place in the view and the current offset, and later moves add the
 * pointer's travel to that offset. SetScrollOffset does the clamping, so dragging and direct calls
 * obey the same limits.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

RectTransform* ScrollRect::View() const { return viewport ? viewport.get() : GetComponent<RectTransform>(); }

float ScrollRect::scrollOffset() const { return content ? content->anchoredPosition().y : 0.0f; }

// Content 500 high in a view 200 high can move by 300; content shorter than the view gives 0 and
// stays put.
float ScrollRect::maxScrollOffset() const {
    const RectTransform* view = View();
    if (!content || !view) return 0.0f;
    return std::max(0.0f, content->size().y - view->size().y);
}

void ScrollRect::SetScrollOffset(float offset) {
    if (!content) return;
    const Vector2 p = content->anchoredPosition();
    content->SetAnchoredPosition(Vector2(p.x, std::clamp(offset, 0.0f, maxScrollOffset())));
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = View();
    if (!view || !content) return;
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*view, eventData.position, local)) return;
    dragging_ = true;
    pointerStart_ = local;
    // Moves are measured from this fixed start rather than summed, so travel lost to clamping does
    // not shift the content against the pointer.
    offsetStart_ = scrollOffset();
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = View();
    if (!dragging_ || !view) return;
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*view, eventData.position, local)) return;
    // Dragging up moves the content up: a larger offset from the top.
    SetScrollOffset(offsetStart_ + (local.y - pointerStart_.y));
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

} // namespace engine
