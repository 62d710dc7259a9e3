#include "game/scene/SettingsUiObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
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
#include "engine/ui/UiKit.h"
#include "engine/ui/Toggle.h"
#include "game/base/EnableChildrenIfTesting.h"
#include "game/diagnostics/FPSCounter.h"
#include "game/presentation/SetAnimatorUnscaledTime.h"
#include "game/presentation/ShadowSettings.h"
#include "game/scene/StyledUi.h"
#include "game/scene/UiPalette.h"
#include "game/services/AdConsentManager.h"
#include "game/diagnostics/CrashReportTester.h"
#include "game/services/ShareButtonEventLogger.h"
#include "game/services/ShareManager.h"
#include "game/services/SupportDeskManager.h"
#include "game/ui/ControlSettingManager.h"
#include "game/ui/GDPRUIManager.h"
#include "game/ui/SliderHandleRotation.h"
#include "game/ui/SliderHapticController.h"
#include "game/ui/ToggleAnimation.h"
#include "game/ui/ToggleHapticController.h"
#include "game/base/UICameraBlocker.h"
#include "game/ui/UIToggleSound.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::UiKit;
using engine::Vector2;

using palette::kBlue;
using palette::kBrown;
using palette::kDeepGreen;
using palette::kDeepOrange;
using palette::kRed;
using palette::kTrack;
using palette::kUnchosen;
using palette::kWhite;

namespace {

// A rounded button face in its own colour: deep orange for the chosen option, a muted taupe for
// the other; both carry white captions at a contrast of at least 4.5:1.
std::shared_ptr<engine::Sprite> ChoiceSprite(int width, int height, float radius, bool chosen) {
    const Color face = chosen ? kDeepOrange : kUnchosen;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance from the rounded rectangle's edge, positive inside.
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float cx = std::clamp(px, radius, static_cast<float>(width) - radius);
            const float cy = std::clamp(py, radius, static_cast<float>(height) - radius);
            const float inside = radius - std::hypot(px - cx, py - cy);
            std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(face.r * 255.0f);
            p[1] = static_cast<std::uint8_t>(face.g * 255.0f);
            p[2] = static_cast<std::uint8_t>(face.b * 255.0f);
            p[3] = static_cast<std::uint8_t>(std::clamp(inside + 0.5f, 0.0f, 1.0f) * 255.0f);
        }
    }
    auto texture = std::make_shared<engine::Texture2D>(width, height, std::move(rgba));
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    return engine::Sprite::Create(texture, engine::Vector4(radius), chosen ? "ChoiceActive" : "ChoiceInactive");
}

// A choice button whose face comes from the panel's sprites.
engine::Button* ChoiceButton(Scene& scene, Transform* page, const std::string& name, const std::string& caption,
                             Vector2 position, const std::string& key) {
    engine::Button* button = StyledUi::MakeButton(scene, page, name, caption, position, Vector2(300, 110), kWhite, key);
    if (auto* image = button->GetComponent<engine::Image>()) image->sprite = ChoiceSprite(300, 110, 40.0f, false);
    return button;
}

// A switch face of 170 x 96: the track (a plain pill while on, with a darker rim while off), or
// the "on" face, a green pill with its white knob on the right.
std::shared_ptr<engine::Sprite> SwitchSprite(const char* look) {
    constexpr int kW = 170, kH = 96;
    constexpr float kRadius = 48.0f, kRim = 6.0f, kKnob = 36.0f, kKnobX = 85.0f + 37.0f;
    const std::string which = look;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(kW) * kH * 4, 255);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float cx = std::clamp(px, kRadius, kW - kRadius), cy = std::clamp(py, kRadius, kH - kRadius);
            const float inside = kRadius - std::hypot(px - cx, py - cy);
            Color c(1, 1, 1, 1);
            if (which == "off" && inside < kRim) c = Color(0.67f, 0.67f, 0.67f);
            if (which == "face") {
                const float knob = kKnob - std::hypot(px - kKnobX, py - kH * 0.5f);
                const float k = std::clamp(knob + 0.5f, 0.0f, 1.0f);
                c = Color(kDeepGreen.r + (1 - kDeepGreen.r) * k, kDeepGreen.g + (1 - kDeepGreen.g) * k,
                          kDeepGreen.b + (1 - kDeepGreen.b) * k);
            }
            std::uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
            p[0] = static_cast<std::uint8_t>(c.r * 255.0f);
            p[1] = static_cast<std::uint8_t>(c.g * 255.0f);
            p[2] = static_cast<std::uint8_t>(c.b * 255.0f);
            p[3] = static_cast<std::uint8_t>(std::clamp(inside + 0.5f, 0.0f, 1.0f) * 255.0f);
        }
    }
    auto texture = std::make_shared<engine::Texture2D>(kW, kH, std::move(rgba));
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    return engine::Sprite::Create(texture, engine::Vector4(0.0f), std::string("Switch_") + look);
}

// The side that comes up pops when the switch changes, on real time so that it plays in the
// paused settings.
std::shared_ptr<engine::AnimatorController> SwitchController() {
    using engine::AnimationCurve;
    const AnimationCurve rest = AnimationCurve::Constant(0.0f, 0.1f, 1.0f);
    const AnimationCurve pop(std::vector<engine::Keyframe>{{0.0f, 0.7f}, {0.1f, 1.15f}, {0.2f, 1.0f}});
    auto idle = std::make_shared<engine::AnimationClip>("SwitchRest");
    idle->LocalScale("Checkmark", rest);
    idle->LocalScale("OffKnob", rest);
    auto on = std::make_shared<engine::AnimationClip>("SwitchOn");
    on->LocalScale("Checkmark", pop);
    on->LocalScale("OffKnob", rest);
    auto off = std::make_shared<engine::AnimationClip>("SwitchOff");
    off->LocalScale("Checkmark", rest);
    off->LocalScale("OffKnob", pop);
    auto c = std::make_shared<engine::AnimatorController>("Switch");
    c->AddState("SwitchRest", idle).AddState("SwitchOn", on).AddState("SwitchOff", off);
    return c;
}

engine::Image* Knob(Scene& scene, Transform* parent, const std::string& name, float x, const Color& color) {
    engine::RectTransform* rt = UiKit::Element(scene, parent, name, Vector2(0.5f), Vector2(x, 0), Vector2(76, 76));
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->sprite = engine::SpriteShapes::Circle(76);
    image->color = color;
    image->raycastTarget = false;
    return image;
}

// A switch with its caption on the left: a knob on the left while off; the green face with the
// knob on the right while on (the toggle's graphic, drawn over the other knob). It clicks, ticks
// and pops on every change.
engine::Toggle* Switch(Scene& scene, Transform* page, const std::string& name, const std::string& key,
                       const std::string& caption, float y) {
    engine::Text* label =
        StyledUi::Label(scene, page, name + "Label", caption, 52, Vector2(-120, y), Vector2(560, 100), kBrown, key);
    label->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    engine::Image* back =
        UiKit::Rounded(scene, page, name, Vector2(0.5f), Vector2(300, y), Vector2(170, 96), kTrack, 48.0f);
    Knob(scene, back->transform(), "OffKnob", -37, Color(0.97f, 0.95f, 0.9f, 1.0f));
    engine::RectTransform* fill = UiKit::Element(scene, back->transform(), "Checkmark", Vector2(0.5f), Vector2(0), Vector2(170, 96));
    auto* mark = fill->gameObject()->AddComponent<engine::Image>();
    mark->sprite = SwitchSprite("face");
    mark->raycastTarget = false;
    GameObject* go = back->gameObject();
    auto* toggle = go->AddComponent<engine::Toggle>();
    toggle->graphic = mark;
    go->AddComponent<UIToggleSound>();
    go->AddComponent<ToggleHapticController>();
    go->AddComponent<engine::Animator>()->runtimeAnimatorController = SwitchController();
    go->AddComponent<SetAnimatorUnscaledTime>();
    auto* animation = go->AddComponent<ToggleAnimation>();
    animation->animationName = "SwitchOn";
    animation->animationName_reverse = "SwitchOff";
    animation->toggleOn = SwitchSprite("on");
    animation->toggleOff = SwitchSprite("off");
    return toggle;
}

// A volume slider with a knob that turns with the value; dragging it ticks.
engine::Slider* Volume(Scene& scene, Transform* page, const std::string& name, const std::string& key,
                       const std::string& caption, float y) {
    StyledUi::Label(scene, page, name + "Label", caption, 56, Vector2(0, y + 90), Vector2(700, 90), kBrown, key);
    engine::Image* track =
        UiKit::Rounded(scene, page, name, Vector2(0.5f), Vector2(0, y), Vector2(700, 50), kTrack, 25.0f);
    engine::RectTransform* fill = engine::RectTransform::Create(scene, "Fill", track->transform());
    fill->StretchToParent();
    auto* fillImage = fill->gameObject()->AddComponent<engine::Image>();
    fillImage->sprite = engine::SpriteShapes::RoundedRectangle(700, 50, 25.0f);
    fillImage->type = engine::Image::Type::Sliced;
    fillImage->color = kDeepOrange;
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
    engine::Button* button = StyledUi::MakeButton(scene, page, name, caption, position, size, color, key);
    button->onClick.AddPersistentListener(std::move(action), binding);
    return button;
}

template <class T>
T* SceneComponent() {
    engine::Engine* engine = engine::Engine::Current();
    return engine ? engine->scene().FindObjectOfType<T>() : nullptr;
}

engine::Button* BuildMoreControls(Scene& scene, Transform* more) {
    // The consent manager takes this button as its privacy button when the services are built.
    engine::Button* privacy = ServiceButton(
        scene, more, "PrivacyOptionsButton", "PrivacyOptions", "Privacy options", Vector2(0, 40), Vector2(640, 100),
        kBlue,
        [] {
            if (AdConsentManager::Instance) AdConsentManager::Instance->ShowPrivacyOptionsForm();
        },
        "AdConsentManager.ShowPrivacyOptionsForm");
    ServiceButton(scene, more, "FAQButton", "FAQ", "FAQ", Vector2(-165, -85), Vector2(310, 100), kBlue,
                  [] { if (auto* desk = SceneComponent<SupportDeskManager>()) desk->ShowFAQs(); }, "SupportDeskManager.ShowFAQs");
    ServiceButton(scene, more, "ContactUsButton", "ContactUs", "Contact us", Vector2(165, -85), Vector2(310, 100), kBlue,
                  [] { if (auto* desk = SceneComponent<SupportDeskManager>()) desk->StartConversation(); },
                  "SupportDeskManager.StartConversation");
    engine::Button* share = ServiceButton(
        scene, more, "ShareButton", "Share", "Share", Vector2(-165, -210), Vector2(310, 100), kDeepGreen,
        [] {
            if (ShareManager::Instance) ShareManager::Instance->ShareTestMessage();
        },
        "ShareManager.ShareTestMessage");
    share->gameObject()->AddComponent<ShareButtonEventLogger>();
    // The frame-time display: shown in testing builds from the start, hidden in release builds.
    ServiceButton(
        scene, more, "FrameTimeButton", "", "FPS", Vector2(165, -210), Vector2(310, 100), kDeepGreen,
        [] {
            if (auto* fps = SceneComponent<FPSCounter>()) fps->ToggleFpsDislpay();
        },
        "FPSCounter.ToggleFpsDislpay");
    return privacy;
}

// A button that raises a test exception for the crash reports, in the popup's corner; only testing
// builds show it.
void BuildCrashTest(Scene& scene, Transform* popup) {
    engine::RectTransform* holder = engine::RectTransform::Create(scene, "TestingOnlyCrashTest", popup);
    holder->StretchToParent();
    GameObject* testing = holder->gameObject();
    testing->AddComponent<EnableChildrenIfTesting>();
    engine::Button* crash = StyledUi::MakeButton(scene, testing->transform(), "CrashTestButton", "CRASH",
                                                 Vector2(-360, 610), Vector2(150, 80), kRed);
    engine::Ref<CrashReportTester> tester = crash->gameObject()->AddComponent<CrashReportTester>();
    crash->onClick.AddPersistentListener([tester] { if (tester) tester->ForceCrash(); }, "CrashReportTester.ForceCrash");
    crash->gameObject()->SetActive(false);
}

}  // namespace

SettingsUiObjects::Refs SettingsUiObjects::Build(Scene& scene, Transform* managers, const RunScene::Refs& run,
                                                 const MenuUiObjects::Refs& menus) {
    Refs refs;
    engine::RectTransform* game = menus.gamePage;
    engine::RectTransform* audio = menus.audioPage;
    engine::RectTransform* more = menus.morePage;

    // The panel starts with the scene, after its own shadow switch, whether or not the popup is open.
    GameObject* host = scene.CreateGameObject("ControlSettingManager", managers);
    auto* shadows = host->AddComponent<ShadowSettings>();
    shadows->light1 = run.sun;
    auto* panel = host->AddComponent<ControlSettingManager>();
    panel->controlActiveSprite = ChoiceSprite(300, 110, 40.0f, true);
    panel->controlInactiveSprite = ChoiceSprite(300, 110, 40.0f, false);

    if (game) {
        Transform* g = game->transform();
        StyledUi::Label(scene, g, "ControlsLabel", "Controls", 56, Vector2(0, 400), Vector2(800, 70), kBrown,
                        "Controls");
        panel->swipeButton = ChoiceButton(scene, g, "SwipeButton", "Swipe", Vector2(-170, 305), "Swipe");
        panel->gyroButton = ChoiceButton(scene, g, "TiltButton", "Tilt", Vector2(170, 305), "Tilt");
        StyledUi::Label(scene, g, "GraphicsLabel", "Graphics", 56, Vector2(0, 205), Vector2(800, 70), kBrown,
                        "Graphics");
        panel->lowQualityButton = ChoiceButton(scene, g, "QualityLowButton", "Low", Vector2(-170, 110), "QualityLow");
        panel->highQualityButton = ChoiceButton(scene, g, "QualityHighButton", "High", Vector2(170, 110), "QualityHigh");
        // Between the quality buttons and the switches, clear of both: its caption on top, the
        // drop-down below it (the localisation builds both inside).
        refs.languageMenuParent =
            UiKit::Element(scene, g, "LanguageMenu", Vector2(0.5f), Vector2(0, -40), Vector2(860, 230))->transform();
        // Authored on, as the defaults of a player who has accepted the terms: a start with those
        // settings then runs no handler.
        panel->vibrationToggle = Switch(scene, g, "VibrationToggle", "Vibration", "Vibration", -255);
        panel->GDPRConsentToggle = Switch(scene, g, "TermsAcceptedToggle", "TermsAccepted", "Terms accepted", -375);
        panel->vibrationToggle->SetIsOnWithoutNotify(true);
        panel->GDPRConsentToggle->SetIsOnWithoutNotify(true);
        // The panel read the saved terms flag when the game started, before a first-time player
        // accepted them; the switch shows the acceptance from then on.
        if (engine::Button* acceptButton = menus.terms ? menus.terms->acceptButton.get() : nullptr) {
            engine::Ref<engine::Toggle> terms = panel->GDPRConsentToggle;
            acceptButton->onClick.AddPersistentListener(
                [terms] {
                    if (terms) terms->SetIsOnWithoutNotify(true);
                },
                "TermsAcceptedToggle.SetIsOnWithoutNotify(true)");
        }
    }
    if (audio) {
        panel->musicVolumeSlider = Volume(scene, audio->transform(), "MusicVolumeSlider", "Music", "Music", 190);
        panel->soundVolumeSlider = Volume(scene, audio->transform(), "SoundVolumeSlider", "Sound", "Sound", -90);
    }
    if (more) refs.privacyOptionsButton = BuildMoreControls(scene, more->transform());
    if (menus.settingsPopup) BuildCrashTest(scene, menus.settingsPopup->transform());

    // Presses on these areas are the interface's, not the steering's.
    GameObject* pauseButton = run.pauseButton ? run.pauseButton->gameObject() : nullptr;
    for (GameObject* area : {pauseButton, run.pausePanel, menus.settingsPopup})
        if (area && !area->GetComponent<UICameraBlocker>()) area->AddComponent<UICameraBlocker>();
    return refs;
}

}  // namespace game
