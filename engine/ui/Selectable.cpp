/*
 * Keeps two pointer flags from the pointer events and derives the control's tint from them on
 * demand. The handlers only store state, so a change shows when ApplyTint next runs. Both
 * ApplyTint forms share StateColorOf and differ in where the canvas groups' answer comes from.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::Resolve(*gameObject()).interactable; }

namespace {
// The order matters: disabled wins over the pointer state, and a pressed control also counts as
// highlighted, so pressed must be tested first.
Color StateColorOf(const Selectable& s, bool interactable) {
    if (!interactable) return s.colors.disabledColor;
    if (s.IsPressed()) return s.colors.pressedColor;
    if (s.IsHighlighted()) return s.colors.highlightedColor;
    return s.colors.normalColor;
}
}  // namespace

Color Selectable::StateColor() const { return StateColorOf(*this, IsInteractable()); }

void Selectable::ApplyTint() {
    if (Graphic* g = targetGraphic.get()) g->tint = colorTint ? StateColor() : Color(1, 1, 1, 1);
}

void Selectable::ApplyTint(bool groupsInteractable) {
    if (Graphic* g = targetGraphic.get())
        g->tint = colorTint ? StateColorOf(*this, interactable && groupsInteractable) : Color(1, 1, 1, 1);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pointerDown_ = true;
}
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

// The flags are cleared before tinting; otherwise the graphic would keep its pressed or
// highlighted colour.
void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    ApplyTint();
}

} // namespace engine
