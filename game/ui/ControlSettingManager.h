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

    bool isSwipeActive = true;
    bool isHighQuality = true;
};

}  // namespace game
