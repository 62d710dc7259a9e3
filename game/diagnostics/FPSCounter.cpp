/*
 * Smooths the frame time in Update and shows it in LateUpdate, on a canvas that is built at the
 * first display. Both steps depend on displayFPS, which Start sets from the kind of build and the
 * toggle flips at run time. While the display is off the average stands still, and it goes on from
 * its old value when switched on again.
 */
#include "game/diagnostics/FPSCounter.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/ReleaseController.h"

namespace game {

namespace {
constexpr int kMargin = 10;  // pixels from the left and bottom edges
}

void FPSCounter::Start() { displayFPS = !ReleaseController::IsRelease(); }

void FPSCounter::Update() {
    if (!displayFPS) return;
    // Moves a tenth of the way to the newest frame time: with steady 20 ms frames the value goes
    // 0, 2, 3.8 ms and so on up to 20.
    deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

void FPSCounter::ToggleFpsDislpay() { displayFPS = !displayFPS; }

std::string FPSCounter::FormatFrameTime(float seconds) {
    // The average is zero until the first measured frame, so this check avoids a division by zero.
    const std::string fps = seconds > 0.0f ? engine::NumberFormat::Fixed(1.0 / seconds, 0) : "\xE2\x88\x9E";  // infinity
    return engine::NumberFormat::Fixed(seconds * 1000.0, 1) + " ms (" + fps + " fps)";
}

// A screen canvas in plain pixels, above every other interface layer.
void FPSCounter::EnsureOverlay() {
    if (overlay_ && text_) return;
    engine::GameObject* go = scene()->CreateGameObject("FPSOverlay", transform());
    go->AddComponent<engine::RectTransform>();
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 32767;
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 1.0f;
    engine::RectTransform* rt = engine::RectTransform::Create(*scene(), "FPSText", go->transform());
    rt->SetAnchors(engine::Vector2(0.0f), engine::Vector2(0.0f));
    rt->SetPivot(engine::Vector2(0.0f));
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    // The text must not catch presses meant for the interface below it.
    text->raycastTarget = false;
    text->color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    text->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Bottom);
    text->SetWordWrapping(false);
    overlay_ = go;
    text_ = text;
    // The new text object is still empty, so the next comparison must fail even if the digits are
    // unchanged.
    textSet_ = false;
}

void FPSCounter::LateUpdate() {
    if (!displayFPS) {
        if (overlay_) overlay_->SetActive(false);
        return;
    }
    EnsureOverlay();
    overlay_->SetActive(true);
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // Whole-number division: a height of 1080 gives 21 pixels.
    const int s = h * 2 / 100;
    // The rectangle left 10, top h - s - 10, w wide and s high (from the top left): 10 pixels
    // above the bottom edge.
    auto* rt = text_->GetComponent<engine::RectTransform>();
    rt->SetAnchoredPosition(engine::Vector2(static_cast<float>(kMargin), static_cast<float>(kMargin)));
    rt->SetSizeDelta(engine::Vector2(static_cast<float>(w), static_cast<float>(s)));
    text_->SetFontSize(static_cast<float>(s));
    if (customFont && text_->font() != customFont) text_->SetFont(customFont);
    // Formatted and laid out again only when the shown digits change.
    const long long ms = std::llround(static_cast<double>(deltaTime) * 10000.0);
    // ms above counts tenths of a millisecond, the precision shown: 0.0167 s becomes 167. Here -1
    // stands for the infinite rate, which no rounded real rate can equal.
    const long long fps = deltaTime > 0.0f ? std::llround(1.0 / deltaTime) : -1;
    if (!textSet_ || ms != shownMs_ || fps != shownFps_) {
        text_->SetText(FormatFrameTime(deltaTime));
        shownMs_ = ms;
        shownFps_ = fps;
        textSet_ = true;
    }
}

}  // namespace game
