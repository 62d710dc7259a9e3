/*
 * Binds the buttons, toggles and sliders of the settings to the save data and to the managers that
 * apply them. Start attaches the handlers and then copies the saved values into the controls. The
 * choice buttons work on two flags and ignore a click on the choice that is already active. Volume
 * saves are throttled during a drag: SaveVolumeNow decides whether a change is saved at once, and
 * Update or OnDisable later writes one that was put off.
 */
#include "game/ui/ControlSettingManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/core/Time.h"
#include "game/base/CustomLogger.h"
#include "game/ui/SteeringControls.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ShadowSettings.h"
#include "game/progression/SaveManager.h"
#include "game/ui/VibrationManager.h"

namespace game {

namespace {

constexpr const char* kCaller = "ControlSettingManager";

const char* BoolText(bool value) { return value ? "True" : "False"; }

void SetSprite(const engine::Ref<engine::Button>& button, const std::shared_ptr<engine::Sprite>& sprite) {
    if (!button) return;
    // A button without an Image on its own object is left as it is.
    if (auto* image = button->gameObject()->GetComponent<engine::Image>()) image->sprite = sprite;
}

}  // namespace

void ControlSettingManager::Start() {
    if (swipeButton) swipeButton->onClick.AddListener([this] { SetSwipeControl(); });
    if (gyroButton) gyroButton->onClick.AddListener([this] { SetGyroControl(); });
    if (vibrationToggle) vibrationToggle->onValueChanged.AddListener([this](bool on) { ToggleVibration(on); });
    if (GDPRConsentToggle) GDPRConsentToggle->onValueChanged.AddListener([this](bool on) { ToggleGDPR(on); });
    if (lowQualityButton) lowQualityButton->onClick.AddListener([this] { SetLowQuality(); });
    if (highQualityButton) highQualityButton->onClick.AddListener([this] { SetHighQuality(); });

    SaveManager* save = SaveManager::Instance.get();
    if (save) {
        const SettingsData& settings = save->currentSaveData.settings;
        // The save data holds the gyro choice, the flag its opposite.
        isSwipeActive = !settings.useGyro;
        isHighQuality = settings.useHighQuality;
        // Shown and applied directly instead of through SetHighQuality or SetLowQuality, which
        // return early when the flag already matches and save the game when it does not.
        RefreshQualityButtons();
        ApplyShadows(isHighQuality);
    }

    // Wired before the saved values go in: a value that differs from the control's runs its
    // handler once, which stores and saves it again.
    if (musicVolumeSlider) {
        musicVolumeSlider->onValueChanged.AddListener([this](float v) { UpdateMusicVolume(v); });
        if (save) musicVolumeSlider->SetValue(save->currentSaveData.settings.musicVolume);
    }
    if (soundVolumeSlider) {
        soundVolumeSlider->onValueChanged.AddListener([this](float v) { UpdateSoundVolume(v); });
        if (save) soundVolumeSlider->SetValue(save->currentSaveData.settings.soundVolume);
    }
    if (save) {
        if (vibrationToggle) vibrationToggle->SetIsOn(save->currentSaveData.settings.vibrationEnabled);
        if (GDPRConsentToggle) GDPRConsentToggle->SetIsOn(save->currentSaveData.settings.GDPRConsent);
    }
    // Stands outside the save test, so the steering buttons show a state even without a save
    // manager.
    RefreshControlButtons();
}

void ControlSettingManager::ApplyShadows(bool enabled) {
    // Looked up on the same object at each call; without the component the quality choice is still
    // shown and stored.
    if (auto* shadows = GetComponent<ShadowSettings>()) shadows->SetShadows(enabled);
}

void ControlSettingManager::SetSwipeControl() {
    if (isSwipeActive) return;
    isSwipeActive = true;
    RefreshControlButtons();
    // The choice is handed to SteeringControls; unlike the quality setters, this method writes
    // nothing to the save data itself.
    if (SteeringControls* steering = SteeringControls::Instance.get()) steering->UseSwipe();
    CustomLogger::Log(kCaller, std::string("Swipe Control Activated. isSwipeActive: ") + BoolText(isSwipeActive));
}

void ControlSettingManager::SetGyroControl() {
    if (!isSwipeActive) return;
    isSwipeActive = false;
    RefreshControlButtons();
    if (SteeringControls* steering = SteeringControls::Instance.get()) steering->UseGyro();
    CustomLogger::Log(kCaller, std::string("Gyro Control Activated. isSwipeActive: ") + BoolText(isSwipeActive));
}

void ControlSettingManager::SetLowQuality() {
    if (!isHighQuality) return;
    isHighQuality = false;
    RefreshQualityButtons();
    // Comes before the save test, so the shadows change even when there is nowhere to store the
    // choice.
    ApplyShadows(false);
    if (SaveManager* save = SaveManager::Instance.get()) {
        save->currentSaveData.settings.useHighQuality = false;
        save->SaveGame();
    }
    CustomLogger::Log(kCaller, "Low Quality Enabled");
}

void ControlSettingManager::SetHighQuality() {
    if (isHighQuality) return;
    isHighQuality = true;
    RefreshQualityButtons();
    ApplyShadows(true);
    if (SaveManager* save = SaveManager::Instance.get()) {
        save->currentSaveData.settings.useHighQuality = true;
        save->SaveGame();
    }
    CustomLogger::Log(kCaller, "High Quality Enabled");
}

void ControlSettingManager::ToggleVibration(bool isOn) {
    if (VibrationManager* vibration = VibrationManager::Instance.get()) {
        // Set before the pulse, so that the pulse is requested under the new setting.
        vibration->vibrationEnabled = isOn;
        // A pulse to confirm that vibration is on.
        if (isOn) vibration->VibrateButton();
    }
    if (SaveManager* save = SaveManager::Instance.get()) {
        save->currentSaveData.settings.vibrationEnabled = isOn;
        save->SaveGame();
    }
    CustomLogger::Log(kCaller, std::string("Vibration ") + (isOn ? "enabled" : "disabled"));
}

// Switching it off brings the terms popup back at the next start.
void ControlSettingManager::ToggleGDPR(bool isOn) {
    if (SaveManager* save = SaveManager::Instance.get()) {
        save->currentSaveData.settings.GDPRConsent = isOn;
        save->SaveGame();
    }
    CustomLogger::Log(kCaller, std::string("GDPR ") + (isOn ? "accepted" : "rejected"));
}

void ControlSettingManager::UpdateMusicVolume(float value) {
    // SaveVolumeNow is asked only when an AudioManager exists; without one the pending flag and
    // the time of the last save stay untouched.
    if (AudioManager::Instance) AudioManager::Instance->SetMusicVolume(value, SaveVolumeNow(musicVolumeSlider.get()));
}

void ControlSettingManager::UpdateSoundVolume(float value) {
    if (AudioManager::Instance) AudioManager::Instance->SetSoundVolume(value, SaveVolumeNow(soundVolumeSlider.get()));
}

bool ControlSettingManager::Dragging(const engine::Slider* slider) {
    const engine::UiSystem* ui = engine::UiSystem::Current();
    if (!slider || !ui || !ui->pointerPressed()) return false;
    const engine::PointerEventData& data = ui->pointerEventData();
    // Both objects are compared, because a slider can be pressed before the movement counts as a
    // drag.
    return data.pointerDrag.get() == slider->gameObject() || data.pointerPress.get() == slider->gameObject();
}

// Tells the caller whether to save now, and notes a save that is put off. Outside a drag every
// change is let through; during one, a change must be at least kDragSaveInterval after the last
// save. If that interval were 0.5 s and the last save at 10.0, a change at 10.3 would wait and one
// at 10.6 would pass.
bool ControlSettingManager::SaveVolumeNow(const engine::Slider* slider) {
    // Unscaled time goes on while the game is paused, so the interval can still run out then.
    const float now = engine::Time::unscaledTime();
    if (Dragging(slider) && now - lastVolumeSave < kDragSaveInterval) {
        volumeSavePending = true;
        return false;
    }
    // Both sliders share this flag and the time below, so a change let through for one also clears
    // a save put off for the other.
    volumeSavePending = false;
    lastVolumeSave = now;
    return true;
}

void ControlSettingManager::OnDisable() {
    // A drag cut short by closing the popup still keeps its last value.
    if (!volumeSavePending) return;
    volumeSavePending = false;
    // Saved without regard to the interval, since Update does not run on a disabled component.
    if (SaveManager* save = SaveManager::Instance.get()) save->SaveGame();
}

// Writes a change that was put off as soon as neither slider is held or the interval is over,
// whichever comes first. This is needed because a slider held still reports no new value, so
// SaveVolumeNow would not be asked again.
void ControlSettingManager::Update() {
    if (!volumeSavePending) return;
    const bool held = Dragging(musicVolumeSlider.get()) || Dragging(soundVolumeSlider.get());
    if (held && engine::Time::unscaledTime() - lastVolumeSave < kDragSaveInterval) return;
    volumeSavePending = false;
    // Restarts the interval, so a drag that goes on after this save is throttled from here.
    lastVolumeSave = engine::Time::unscaledTime();
    if (SaveManager* save = SaveManager::Instance.get()) save->SaveGame();
}

void ControlSettingManager::RefreshControlButtons() {
    // The two buttons get opposite sprites from one flag, so they cannot both show as active.
    SetSprite(swipeButton, isSwipeActive ? controlActiveSprite : controlInactiveSprite);
    SetSprite(gyroButton, isSwipeActive ? controlInactiveSprite : controlActiveSprite);
}

void ControlSettingManager::RefreshQualityButtons() {
    // Follows the same pattern for the quality pair, and must run after isHighQuality has changed,
    // since it reads the flag and takes no argument.
    SetSprite(highQualityButton, isHighQuality ? controlActiveSprite : controlInactiveSprite);
    SetSprite(lowQualityButton, isHighQuality ? controlInactiveSprite : controlActiveSprite);
}

}  // namespace game
