#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A control that raises onClick for a press and release on it while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    // A click from code: the same checks as a tap (active and interactable).
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace engine
