#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

// Base of the controls: the interactable switch (combined with the canvas groups above), the
// pointer state (pressed while a press that began on it lasts, highlighted while the pointer is
// over it) and the colour tint of its target graphic for that state.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    struct ColorBlock {
        Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // none: the graphic on its own object, found at creation
    ColorBlock colors;
    bool colorTint = true;

    // Its own switch and every canvas group above it allow interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return pointerDown_ && pointerInside_; }
    bool IsHighlighted() const { return pointerInside_; }
    Color StateColor() const;
    // Sets the target graphic's tint for the current state (the interface does so every frame).
    void ApplyTint();
    // The same, told whether the canvas groups above allow interaction (the interface's walk
    // knows, without looking up the hierarchy).
    void ApplyTint(bool groupsInteractable);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Awake() override;
    void OnDisable() override;

protected:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

} // namespace engine
