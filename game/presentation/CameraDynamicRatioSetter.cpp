/*
 * Compares the screen's shape with the wanted one, shortens the viewport along the direction that
 * has room to spare, and centres it. Start applies the result once.
 */
#include "game/presentation/CameraDynamicRatioSetter.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/base/CustomLogger.h"

namespace game {

engine::Rect CameraDynamicRatioSetter::ViewportFor(int screenWidth, int screenHeight, float targetAspect) {
    // No picture yet (a minimised window reports 0): nothing sensible to fit.
    if (screenWidth <= 0 || screenHeight <= 0 || !(targetAspect > 0.0f)) return {0.0f, 0.0f, 1.0f, 1.0f};
    // Below 1 the screen is too tall for the target: 1080 x 2400 gives 0.45 / 0.5625 = 0.8, so the
    // picture takes 0.8 of the height with 0.1 free above and below.
    const float r = (static_cast<float>(screenWidth) / static_cast<float>(screenHeight)) / targetAspect;
    if (r < 1.0f) return {0.0f, (1.0f - r) / 2.0f, 1.0f, r};
    // For 1920 x 1080, r is about 3.16, so the width is about 0.316 with 0.342 free on each side.
    return {(1.0f - 1.0f / r) / 2.0f, 0.0f, 1.0f / r, 1.0f};
}

void CameraDynamicRatioSetter::Start() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) {
        CustomLogger::Log("CameraDynamicRatioSetter", "No camera on " + gameObject()->name());
        return;
    }
    if (engine::Screen::width() <= 0 || engine::Screen::height() <= 0)
        CustomLogger::Log("CameraDynamicRatioSetter", "Screen size is zero; the viewport keeps the whole screen.");
    camera->rect = ViewportFor(engine::Screen::width(), engine::Screen::height(), targetAspect);
}

}  // namespace game
