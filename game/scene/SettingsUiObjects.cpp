#include "game/scene/SettingsUiObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/presentation/ShadowSettings.h"
#include "game/scene/UiKit.h"
#include "game/services/AdConsentManager.h"
#include "game/services/ReviewManager.h"
#include "game/services/ShareButtonEventLogger.h"
#include "game/services/ShareManager.h"
#include "game/services/SupportDeskManager.h"
#include "game/ui/ControlSettingManager.h"
#include "game/ui/SliderHandleRotation.h"
#include "game/ui/SliderHapticController.h"
#include "game/ui/ToggleHapticController.h"
#include "game/ui/UICameraBlocker.h"
#include "game/ui/UIToggleSound.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vector2;

namespace {

const Color kBrown(0.45f, 0.27f, 0.12f, 1.0f);
const Color kChoice(0.98f, 0.6f, 0.15f, 1.0f);
const Color kGreen(0.35f, 0.65f, 0.35f, 1.0f);
const Color kBlue(0.3f, 0.55f, 0.8f, 1.0f);
const Color kTrack(0.85f, 0.78f, 0.62f, 1.0f);

// A rounded button face: solid for the chosen option, a ring over a faint fill for the other.
std::shared_ptr<engine::Sprite> ChoiceSprite(int width, int height, float radius, bool chosen) {
    const float ring = 7.0f;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance from the rounded rectangle's edge, positive inside.
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float cx = std::clamp(px, radius, static_cast<float>(width) - radius);
            const float cy = std::clamp(py, radius, static_cast<float>(height) - radius);
            const float inside = radius - std::hypot(px - cx, py - cy);
            float alpha = std::clamp(inside + 0.5f, 0.0f, 1.0f);
            if (!chosen && inside > ring) alpha *= 0.3f;
            rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] = static_cast<std::uint8_t>(alpha * 255.0f);
        }
    }
    auto texture = std::make_shared<engine::Texture2D>(width, height, std::move(rgba));
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    return engine::Sprite::Create(texture, engine::Vector4(radius), chosen ? "ChoiceActive" : "ChoiceInactive");
}

engine::RectTransform* Page(Scene& scene, const char* name) {
    GameObject* page = scene.FindIncludingInactive(name);
    return page ? page->GetComponent<engine::RectTransform>() : nullptr;
}

// A switch with its caption on the left; it clicks and ticks on every change.
engine::Toggle* Switch(Scene& scene, Transform* page, const std::string& name, const std::string& key,
                       const std::string& caption, float y) {
    engine::Text* label = UiKit::Label(scene, page, name + "Label", caption, 52, Vector2(-120, y), Vector2(560, 100), kBrown, key);
    label->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    engine::Image* back = UiKit::Rounded(scene, page, name, Vector2(300, y), Vector2(170, 96), kTrack, 48.0f);
    engine::RectTransform* knob = UiKit::Element(scene, back->transform(), "Checkmark", Vector2(0.5f), Vector2(0), Vector2(150, 76));
    auto* mark = knob->gameObject()->AddComponent<engine::Image>();
    mark->sprite = engine::SpriteShapes::RoundedRectangle(150, 76, 38.0f);
    mark->type = engine::Image::Type::Sliced;
    mark->color = kGreen;
    mark->raycastTarget = false;
    GameObject* go = back->gameObject();
    auto* toggle = go->AddComponent<engine::Toggle>();
    toggle->graphic = mark;
    go->AddComponent<UIToggleSound>();
    go->AddComponent<ToggleHapticController>();
    return toggle;
}

// A volume slider with a knob that turns with the value; dragging it ticks.
engine::Slider* Volume(Scene& scene, Transform* page, const std::string& name, const std::string& key,
                       const std::string& caption, float y) {
    UiKit::Label(scene, page, name + "Label", caption, 56, Vector2(0, y + 90), Vector2(700, 90), kBrown, key);
    engine::Image* track = UiKit::Rounded(scene, page, name, Vector2(0, y), Vector2(700, 50), kTrack, 25.0f);
    engine::RectTransform* fill = engine::RectTransform::Create(scene, "Fill", track->transform());
    fill->StretchToParent();
    auto* fillImage = fill->gameObject()->AddComponent<engine::Image>();
    fillImage->sprite = engine::SpriteShapes::RoundedRectangle(700, 50, 25.0f);
    fillImage->type = engine::Image::Type::Sliced;
    fillImage->color = kChoice;
    fillImage->raycastTarget = false;
    engine::RectTransform* handle = UiKit::Element(scene, track->transform(), "Handle", Vector2(0.5f), Vector2(0), Vector2(90, 90));
    auto* knob = handle->gameObject()->AddComponent<engine::Image>();
    knob->sprite = engine::SpriteShapes::Star(90, 6, 0.7f);
    knob->color = Color(1.0f, 0.85f, 0.3f, 1.0f);
    knob->raycastTarget = false;
    GameObject* go = track->gameObject();
    auto* slider = go->AddComponent<engine::Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->SetValue(1.0f);
    handle->gameObject()->AddComponent<SliderHandleRotation>()->slider = slider;
    go->AddComponent<SliderHapticController>();
    return slider;
}

// A button whose action finds its service when pressed: the services are built elsewhere.
engine::Button* ServiceButton(Scene& scene, Transform* page, const std::string& name, const std::string& key,
                              const std::string& caption, Vector2 position, Vector2 size, const Color& color,
                              std::function<void()> action, const std::string& binding) {
    engine::Button* button = UiKit::MakeButton(scene, page, name, caption, position, size, color, key);
    button->onClick.AddPersistentListener(std::move(action), binding);
    return button;
}

template <class T>
T* SceneComponent() {
    engine::Engine* engine = engine::Engine::Current();
    return engine ? engine->scene().FindObjectOfType<T>() : nullptr;
}

void BuildMoreControls(Scene& scene, Transform* more) {
    // The consent manager takes this button as its privacy button when the services are built.
    ServiceButton(scene, more, "PrivacyOptionsButton", "PrivacyOptions", "Privacy options", Vector2(0, 40),
                  Vector2(640, 100), kBlue,
                  [] { if (AdConsentManager::Instance) AdConsentManager::Instance->ShowPrivacyOptionsForm(); },
                  "AdConsentManager.ShowPrivacyOptionsForm");
    ServiceButton(scene, more, "FAQButton", "FAQ", "FAQ", Vector2(-165, -85), Vector2(310, 100), kBlue,
                  [] { if (auto* desk = SceneComponent<SupportDeskManager>()) desk->ShowFAQs(); }, "SupportDeskManager.ShowFAQs");
    ServiceButton(scene, more, "ContactUsButton", "ContactUs", "Contact us", Vector2(165, -85), Vector2(310, 100), kBlue,
                  [] { if (auto* desk = SceneComponent<SupportDeskManager>()) desk->StartConversation(); },
                  "SupportDeskManager.StartConversation");
    engine::Button* share = ServiceButton(
        scene, more, "ShareButton", "Share", "Share", Vector2(-165, -210), Vector2(310, 100), kGreen,
        [] { if (ShareManager::Instance) ShareManager::Instance->ShareTestMessage(); }, "ShareManager.ShareTestMessage");
    share->gameObject()->AddComponent<ShareButtonEventLogger>();
    // The review runs on the review manager itself, which outlives the popup.
    ServiceButton(scene, more, "RateUsButton", "RateUs", "Rate us", Vector2(165, -210), Vector2(310, 100), kGreen,
                  [] {
                      if (ReviewManager* review = ReviewManager::Instance.get()) review->StartCoroutine(review->RequestReview());
                  },
                  "ReviewManager.RequestReview");
}

}  // namespace

Transform* SettingsUiObjects::Build(Scene& scene, Transform* managers) {
    engine::RectTransform* game = Page(scene, "SettingsPage_Game");
    engine::RectTransform* audio = Page(scene, "SettingsPage_Audio");
    engine::RectTransform* more = Page(scene, "SettingsPage_More");

    // The panel starts with the scene, after its own shadow switch, whether or not the popup is open.
    GameObject* host = scene.CreateGameObject("ControlSettingManager", managers);
    auto* shadows = host->AddComponent<ShadowSettings>();
    if (GameObject* sun = scene.FindIncludingInactive("Sun")) shadows->light1 = sun->GetComponent<engine::Light>();
    auto* panel = host->AddComponent<ControlSettingManager>();
    panel->controlActiveSprite = ChoiceSprite(300, 110, 40.0f, true);
    panel->controlInactiveSprite = ChoiceSprite(300, 110, 40.0f, false);

    Transform* languageMenu = nullptr;
    if (game) {
        Transform* g = game->transform();
        UiKit::Label(scene, g, "ControlsLabel", "Controls", 56, Vector2(0, 400), Vector2(800, 80), kBrown, "Controls");
        panel->swipeButton = UiKit::MakeButton(scene, g, "SwipeButton", "Swipe", Vector2(-170, 310), Vector2(300, 110), kChoice, "Swipe");
        panel->gyroButton = UiKit::MakeButton(scene, g, "TiltButton", "Tilt", Vector2(170, 310), Vector2(300, 110), kChoice, "Tilt");
        UiKit::Label(scene, g, "GraphicsLabel", "Graphics", 56, Vector2(0, 210), Vector2(800, 80), kBrown, "Graphics");
        panel->lowQualityButton =
            UiKit::MakeButton(scene, g, "QualityLowButton", "Low", Vector2(-170, 120), Vector2(300, 110), kChoice, "QualityLow");
        panel->highQualityButton =
            UiKit::MakeButton(scene, g, "QualityHighButton", "High", Vector2(170, 120), Vector2(300, 110), kChoice, "QualityHigh");
        languageMenu = UiKit::Element(scene, g, "LanguageMenu", Vector2(0.5f), Vector2(0, -110), Vector2(860, 300))->transform();
        // Under the menu's light caption and its white box, which the localisation puts on top.
        UiKit::Rounded(scene, languageMenu, "LanguageBackdrop", Vector2(0, 55), Vector2(780, 280), kBrown, 40.0f)
            ->raycastTarget = false;
        // Authored on, as the defaults of a player who has accepted the terms: a start with those
        // settings then runs no handler.
        panel->vibrationToggle = Switch(scene, g, "VibrationToggle", "Vibration", "Vibration", -255);
        panel->GDPRConsentToggle = Switch(scene, g, "TermsAcceptedToggle", "TermsAccepted", "Terms accepted", -375);
        panel->vibrationToggle->SetIsOnWithoutNotify(true);
        panel->GDPRConsentToggle->SetIsOnWithoutNotify(true);
        // The panel read the saved terms flag when the game started, before a first-time player
        // accepted them; the switch shows the acceptance from then on.
        if (GameObject* accept = scene.FindIncludingInactive("AcceptButton"))
            if (auto* acceptButton = accept->GetComponent<engine::Button>()) {
                engine::Ref<engine::Toggle> terms = panel->GDPRConsentToggle;
                acceptButton->onClick.AddPersistentListener([terms] { if (terms) terms->SetIsOnWithoutNotify(true); },
                                                            "TermsAcceptedToggle.SetIsOnWithoutNotify(true)");
            }
    }
    if (audio) {
        panel->musicVolumeSlider = Volume(scene, audio->transform(), "MusicVolumeSlider", "Music", "Music", 190);
        panel->soundVolumeSlider = Volume(scene, audio->transform(), "SoundVolumeSlider", "Sound", "Sound", -90);
    }
    if (more) BuildMoreControls(scene, more->transform());

    // Presses on these areas are the interface's, not the steering's.
    for (const char* name : {"PauseButton", "PauseMenuPanel", "SettingsPopup"})
        if (GameObject* area = scene.FindIncludingInactive(name); area && !area->GetComponent<UICameraBlocker>())
            area->AddComponent<UICameraBlocker>();
    return languageMenu;
}

}  // namespace game
