/*
 * Subscribes to size changes of the rectangle on its own object while enabled, and recomputes the
 * aspect from the screen size, not from the rectangle.
 */
#include "game/presentation/SecondCameraAspectUpdater.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace game {

void SecondCameraAspectUpdater::OnEnable() {
    auto* rect = GetComponent<engine::RectTransform>();
    // A subscription still held is kept, so one resize is not handled twice.
    if (!rect || sizeChanged) return;
    sizeChanged = rect->sizeChanged.Subscribe([this](engine::Vector2) { OnRectTransformDimensionsChange(); });
}

void SecondCameraAspectUpdater::OnDisable() { sizeChanged.Reset(); }

void SecondCameraAspectUpdater::OnRectTransformDimensionsChange() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // Without a positive size the old aspect stays.
    if (secondCamera && w > 0 && h > 0) secondCamera->SetAspect(static_cast<float>(w) / static_cast<float>(h));
}

}  // namespace game
