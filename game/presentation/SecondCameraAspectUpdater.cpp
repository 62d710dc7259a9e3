#include "game/presentation/SecondCameraAspectUpdater.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace game {

void SecondCameraAspectUpdater::OnEnable() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect || subscribed) return;
    token = rect->sizeChanged.Subscribe([this](engine::Vector2) { OnRectTransformDimensionsChange(); });
    subscribed = true;
}

void SecondCameraAspectUpdater::OnDisable() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (rect && subscribed) rect->sizeChanged.Unsubscribe(token);
    subscribed = false;
}

void SecondCameraAspectUpdater::OnRectTransformDimensionsChange() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (secondCamera && w > 0 && h > 0) secondCamera->SetAspect(static_cast<float>(w) / static_cast<float>(h));
}

}  // namespace game
