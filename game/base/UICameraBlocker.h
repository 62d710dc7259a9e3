#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace game {

// Marks an interface area that steering must not read: IsPointerOverUI is true from the moment the
// pointer enters such an area until it leaves one or a blocker is disabled. One flag serves all
// blockers.
class UICameraBlocker : public engine::Component, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
public:
    static inline bool IsPointerOverUI = false;

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnDisable() override;
};

}  // namespace game
