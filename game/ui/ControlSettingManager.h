#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Slider;
class Sprite;
class Toggle;
}  // namespace engine

namespace game {

// The content of the settings popup: steering (swipe or tilt), graphics quality (shadows or
// none), vibration, the accepted terms, music and sound volumes. Each control writes its value
// into the saved settings and applies it at once; the panel's start shows the saved values and
// applies the saved quality through the ShadowSettings on its own object (which must start
// first, so the saved choice has the last word on the light).
class ControlSettingManager : public engine::Component {
public:
    std::shared_ptr<engine::Sprite> controlActiveSprite;
    std::shared_ptr<engine::Sprite> controlInactiveSprite;
    engine::Ref<engine::Button> swipeButton;
    engine::Ref<engine::Button> gyroButton;
    engine::Ref<engine::Button> lowQualityButton;
    engine::Ref<engine::Button> highQualityButton;
    engine::Ref<engine::Toggle> vibrationToggle;
    engine::Ref<engine::Toggle> GDPRConsentToggle;
    engine::Ref<engine::Slider> musicVolumeSlider;
    engine::Ref<engine::Slider> soundVolumeSlider;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // While a volume slider is dragged the settings are written at most this often, and once more
    // when it is let go: the file is not rewritten and synced on every frame of a drag.
    static constexpr float kDragSaveInterval = 0.25f;

    void SetSwipeControl();
    void SetGyroControl();
    void SetLowQuality();
    void SetHighQuality();
    void ToggleVibration(bool isOn);
    void ToggleGDPR(bool isOn);
    void UpdateMusicVolume(float value);
    void UpdateSoundVolume(float value);

    bool IsSwipeActive() const { return isSwipeActive; }
    bool IsHighQuality() const { return isHighQuality; }

private:
    void RefreshControlButtons();
    void RefreshQualityButtons();
    void ApplyShadows(bool enabled);
    // Whether the pointer is holding this slider now.
    static bool Dragging(const engine::Slider* slider);
    // Saves now, or marks a save due, for a volume change that came from `slider`.
    bool SaveVolumeNow(const engine::Slider* slider);

    bool isSwipeActive = true;
    bool isHighQuality = true;
    bool volumeSavePending = false;
    float lastVolumeSave = -1e9f;  // unscaled time: the pause menu stops the scaled clock
};

}  // namespace game
