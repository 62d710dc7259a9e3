#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class FontAsset;
class Text;
}  // namespace engine

namespace game {

// The frame-time display of builds that are not release builds: the smoothed frame time and its
// rate, white, in the lower left corner, at 2 % of the screen's height.
class FPSCounter : public engine::Component {
public:
    std::shared_ptr<engine::FontAsset> customFont;  // optional
    float deltaTime = 0.0f;                          // smoothed unscaled frame time, seconds
    bool displayFPS = false;

    void Start() override;
    void Update() override;
    // The overlay is drawn after the frame's updates.
    void LateUpdate() override;

    // Bound in the scene (the name is spelled as the scene knows it).
    void ToggleFpsDislpay();

    // "16.7 ms (60 fps)" for a frame time in seconds.
    static std::string FormatFrameTime(float seconds);
    // The overlay's text while shown (null before the first display).
    engine::Text* overlayText() const { return text_.get(); }

private:
    void EnsureOverlay();

    engine::Ref<engine::GameObject> overlay_;
    engine::Ref<engine::Text> text_;
    long long shownMs_ = 0, shownFps_ = 0;
    bool textSet_ = false;
};

}  // namespace game
