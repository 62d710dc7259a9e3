/*
 * Keeps the shared flag in step with pointer events; disabling clears it too, since no exit may
 * follow.
 */
#include "game/base/UICameraBlocker.h"

namespace game {

void UICameraBlocker::OnPointerEnter(engine::PointerEventData&) { IsPointerOverUI = true; }

void UICameraBlocker::OnPointerExit(engine::PointerEventData&) { IsPointerOverUI = false; }

void UICameraBlocker::OnDisable() { IsPointerOverUI = false; }

}  // namespace game
