#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../SdkFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "sdk/consent/DesktopConsentInformation.h"
#include "sdk/desktopui/DesktopAdCard.h"
#include "sdk/desktopui/DesktopConsentDialog.h"
#include "sdk/desktopui/DesktopPresenters.h"
#include "sdk/mediation/DesktopAdMediation.h"

namespace {

using sdk::ConsentStatus;
using Consent = sdk::DesktopConsentInformation;
using Dialog = sdk::DesktopConsentDialog;
using Card = sdk::DesktopAdCard;

// The presenters installed, an interface on a portrait screen, and under it a game canvas whose
// full-screen button counts the presses that reach the game.
class DesktopPresentersTest : public SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        engine::Screen::SetSize(540, 960);
        ui = &engine.AddSystem<engine::UiSystem>();
        engine.LoadScene([this](engine::Scene& s) {
            engine::GameObject* root = s.CreateGameObject("GameCanvas");
            root->AddComponent<engine::RectTransform>();
            root->AddComponent<engine::Canvas>();
            root->AddComponent<engine::CanvasScaler>();
            engine::RectTransform* rt = engine::RectTransform::Create(s, "GameButton", root->transform());
            rt->StretchToParent();
            rt->gameObject()->AddComponent<engine::Image>();
            rt->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([this] { ++gamePresses; });
        });
        sdk::DesktopPresenters::Install();
        Frames(1);
    }
    void TearDown() override {
        sdk::DesktopPresenters::Uninstall();
        SdkFixture::TearDown();
    }

    engine::GameObject* Find(const std::string& name) { return engine.scene().Find(name); }

    // The screen point at the centre of an element.
    engine::Vector2 CentreOf(const std::string& name) {
        engine::GameObject* object = Find(name);
        EXPECT_NE(object, nullptr) << name;
        if (!object) return {};
        engine::Vector3 corners[4];
        object->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        return engine::Vector2(corners[0] + corners[2]) * 0.5f;
    }
    // A touch down and up at a screen point, one frame each, as the input layer feeds it.
    void Tap(engine::Vector2 point) {
        engine::PointerState state;
        state.position = point;
        state.pressed = true;
        ui->SetPointerState(state);
        Frames(1);
        state.pressed = false;
        ui->SetPointerState(state);
        Frames(1);
    }
    void Tap(const std::string& name) { Tap(CentreOf(name)); }

    // A consent step whose answer is recorded; `answers` counts how often it came.
    struct Answer {
        int answers = 0;
        std::optional<sdk::FormError> error;
        sdk::ConsentInformation::Completion Record() {
            return [this](const std::optional<sdk::FormError>& e) {
                ++answers;
                error = e;
            };
        }
    };
    // Asks for consent on a first launch and lets the form open.
    void OpenConsentForm(Consent& consent, Answer& answer) {
        consent.Update({}, [](const std::optional<sdk::FormError>&) {});
        Frames(1);
        ASSERT_EQ(consent.GetConsentStatus(), ConsentStatus::Required);
        consent.LoadAndShowConsentFormIfRequired(answer.Record());
        Frames(1);
    }

    engine::UiSystem* ui = nullptr;
    int gamePresses = 0;
};

TEST_F(DesktopPresentersTest, TheConsentFormAnswersWithTheChoiceAndCloses) {
    struct Case {
        const char* button;
        bool personalised;
    };
    for (const Case& c : {Case{Dialog::kAcceptButtonName, true}, Case{Dialog::kDeclineButtonName, false}}) {
        SCOPED_TRACE(c.button);
        std::filesystem::remove_all(folder);
        Consent consent;
        Answer answer;
        OpenConsentForm(consent, answer);

        ASSERT_NE(Find(Dialog::kObjectName), nullptr);
        EXPECT_EQ(answer.answers, 0) << "the form waits for the player";
        EXPECT_EQ(Find(Dialog::kCloseButtonName), nullptr) << "the consent form has no close button";
        Frames(30);
        EXPECT_EQ(answer.answers, 0);

        Tap(c.button);
        EXPECT_EQ(answer.answers, 1);
        EXPECT_FALSE(answer.error);
        EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Obtained);
        EXPECT_TRUE(consent.CanRequestAds());
        EXPECT_EQ(consent.PersonalisedAdsAccepted(), c.personalised);
        // Gone entirely, not only hidden, and the presses of the tap did not reach the game.
        EXPECT_EQ(engine.scene().FindIncludingInactive(Dialog::kObjectName), nullptr);
        EXPECT_EQ(engine.scene().FindIncludingInactive(Dialog::kAcceptButtonName), nullptr);
        EXPECT_EQ(gamePresses, 0);

        // Settled: asking again shows nothing and answers at once.
        consent.LoadAndShowConsentFormIfRequired(answer.Record());
        Frames(1);
        EXPECT_EQ(answer.answers, 2);
        EXPECT_EQ(Find(Dialog::kObjectName), nullptr);
    }
}

TEST_F(DesktopPresentersTest, ThePrivacyOptionsChangeOrKeepTheChoice) {
    Consent consent;
    Answer first;
    OpenConsentForm(consent, first);
    Tap(Dialog::kAcceptButtonName);
    ASSERT_TRUE(consent.PersonalisedAdsAccepted());
    ASSERT_EQ(consent.GetPrivacyOptionsRequirementStatus(), sdk::PrivacyOptionsRequirementStatus::Required);

    // Close keeps the choice.
    Answer closed;
    consent.ShowPrivacyOptionsForm(closed.Record());
    Frames(1);
    ASSERT_NE(Find(Dialog::kCloseButtonName), nullptr);
    Tap(Dialog::kCloseButtonName);
    EXPECT_EQ(closed.answers, 1);
    EXPECT_FALSE(closed.error);
    EXPECT_TRUE(consent.PersonalisedAdsAccepted());
    EXPECT_EQ(Find(Dialog::kObjectName), nullptr);

    // Decline changes it; the buttons also answer to presses from code.
    Answer declined;
    consent.ShowPrivacyOptionsForm(declined.Record());
    Frames(1);
    auto* decline = Find(Dialog::kDeclineButtonName)->GetComponent<engine::Button>();
    auto* accept = Find(Dialog::kAcceptButtonName)->GetComponent<engine::Button>();
    decline->Press();
    accept->Press();  // same frame, after the answer: too late
    decline->GetComponentInParent<Dialog>(true)->Choose(Consent::Choice::Accept);
    Frames(1);
    EXPECT_EQ(declined.answers, 1);
    EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_FALSE(consent.PersonalisedAdsAccepted());
    EXPECT_EQ(engine.scene().FindIncludingInactive(Dialog::kObjectName), nullptr);
}

TEST_F(DesktopPresentersTest, AnOpenFormTakesEveryTouchMeantForTheGame) {
    // Without a form the game takes the tap: the button below is reachable.
    Tap(engine::Vector2(40.0f, 40.0f));
    ASSERT_EQ(gamePresses, 1);

    Consent consent;
    Answer answer;
    OpenConsentForm(consent, answer);
    for (const engine::Vector2& point : {engine::Vector2(40.0f, 40.0f), engine::Vector2(500.0f, 920.0f),
                                         CentreOf("Panel"), CentreOf("Title")}) {
        Tap(point);
    }
    EXPECT_EQ(gamePresses, 1) << "neither the backdrop nor the panel lets a touch through";
    EXPECT_EQ(answer.answers, 0) << "taps beside the buttons answer nothing";

    // A press held on the backdrop counts as over the interface, so the game's steering ignores it.
    engine::PointerState held;
    held.position = engine::Vector2(40.0f, 40.0f);
    held.pressed = true;
    ui->SetPointerState(held);
    Frames(1);
    EXPECT_TRUE(engine::UiSystem::IsPointerOverUI());
    held.pressed = false;
    ui->SetPointerState(held);
    Frames(1);

    // A scene reload (the reset-data dialog) leaves the unanswered form up.
    engine.RequestSceneReload();
    Frames(2);
    ASSERT_NE(Find(Dialog::kObjectName), nullptr);
    Tap(Dialog::kDeclineButtonName);
    EXPECT_EQ(answer.answers, 1);
    Tap(engine::Vector2(40.0f, 40.0f));
    EXPECT_EQ(gamePresses, 2) << "the closed form no longer blocks";
}

TEST_F(DesktopPresentersTest, ASecondRequestForTheOpenFormIsAnsweredByTheSameDialog) {
    Consent consent;
    Answer first, second;
    OpenConsentForm(consent, first);
    consent.LoadAndShowConsentFormIfRequired(second.Record());
    Frames(1);
    EXPECT_EQ(engine.scene().FindObjectsOfType<Dialog>().size(), 1u);
    Tap(Dialog::kAcceptButtonName);
    EXPECT_EQ(first.answers, 1);
    EXPECT_EQ(second.answers, 1);
    EXPECT_EQ(Find(Dialog::kObjectName), nullptr);
}

// The interstitial while the game is paused: only real time counts for the close button.
TEST_F(DesktopPresentersTest, TheAdCardOffersCloseAfterTheDelayInRealTimeAndHidesOnce) {
    sdk::DesktopAdMediation ads;
    std::vector<std::string> events;
    auto displayed = ads.onInterstitialDisplayed().Subscribe([&](const std::string&, const sdk::AdInfo&) { events.push_back("displayed"); });
    auto hidden = ads.onInterstitialHidden().Subscribe([&](const std::string&, const sdk::AdInfo&) { events.push_back("hidden"); });
    auto failed = ads.onInterstitialDisplayFailed().Subscribe(
        [&](const std::string&, const sdk::AdErrorInfo& e, const sdk::AdInfo&) { events.push_back("failed " + e.message); });
    ads.Initialize();
    Frames(1);
    ads.LoadInterstitial("inter");
    Frames(1);
    ASSERT_TRUE(ads.IsInterstitialReady("inter"));

    engine::Time::SetTimeScale(0.0f);
    const float gameTime = engine::Time::time();
    ads.ShowInterstitial("inter");
    Frames(1);
    ASSERT_EQ(events, (std::vector<std::string>{"displayed"}));
    ASSERT_NE(Find(Card::kObjectName), nullptr);
    EXPECT_EQ(Find(Card::kCloseButtonName), nullptr);

    // Just short of the delay: still no way out, and the card swallows taps meant for the game.
    Seconds(sdk::DesktopAdMediation::kCloseButtonDelaySeconds - 0.25);
    EXPECT_EQ(Find(Card::kCloseButtonName), nullptr);
    Tap(engine::Vector2(270.0f, 480.0f));
    Tap(engine::Vector2(500.0f, 920.0f));  // where the close button will be
    EXPECT_EQ(gamePresses, 0);
    EXPECT_EQ(events.size(), 1u);

    Seconds(0.25);
    ASSERT_NE(Find(Card::kCloseButtonName), nullptr);
    EXPECT_EQ(engine::Time::time(), gameTime) << "the game stood still the whole time";

    // Closed twice in the same frame: the mediation service hears of it once.
    auto* close = Find(Card::kCloseButtonName)->GetComponent<engine::Button>();
    close->Press();
    close->GetComponentInParent<Card>(true)->Close();
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "hidden"}));
    EXPECT_EQ(engine.scene().FindIncludingInactive(Card::kObjectName), nullptr);
    EXPECT_EQ(engine.scene().FindIncludingInactive(Card::kCloseButtonName), nullptr);
    Tap(engine::Vector2(270.0f, 480.0f));
    EXPECT_EQ(gamePresses, 1) << "the closed card no longer blocks";

    // The next ad shows again, and a tap on its close button closes it.
    ads.LoadInterstitial("inter");
    Frames(1);
    ads.ShowInterstitial("inter");
    Seconds(sdk::DesktopAdMediation::kCloseButtonDelaySeconds + 0.1);
    Tap(Card::kCloseButtonName);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "hidden", "displayed", "hidden"}));
    EXPECT_EQ(gamePresses, 1);
}

}  // namespace
