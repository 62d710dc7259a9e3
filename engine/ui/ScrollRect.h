#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class RectTransform;

// Drags its content up and down inside its viewport, clamped so that the content's top stays
// at the viewport's top and its bottom does not rise above the viewport's bottom. The content is
// anchored to the viewport's top (pivot at its top edge).
class ScrollRect : public Component, public IInitializePotentialDragHandler, public IBeginDragHandler,
                   public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: its own rectangle

    // Content offset from the top, in canvas units (0: top visible).
    float scrollOffset() const;
    void SetScrollOffset(float offset);
    float maxScrollOffset() const;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    RectTransform* View() const;
    bool dragging_ = false;
    Vector2 pointerStart_{0.0f};
    float offsetStart_ = 0.0f;
};

} // namespace engine
