/*
 * Follows the terms from the first start to the browser: the popup that pauses the game until it
 * is accepted, the links in its text, the confirmation before an address is opened, and the same
 * links reached from the settings. The TermsPopupTest cases run on MenuScene, and the last test
 * opens the shipped pages on the real scene. A fake bridge records which addresses were opened or
 * refused, so no browser is needed. The popups take some frames to open, close or change over, so
 * the tests let frames pass before they check what is shown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/platform/FakePlatformBridge.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationManager.h"
#include "game/ui/GDPRUIManager.h"
#include "tests/game/run/RunTestScene.h"
#include "tests/game/ui/MenuScene.h"
#include "tests/game/ui/UiTestScene.h"

using namespace game;

namespace {

constexpr double kSplash = 2.2;  // the splash hands over after 2.1 s

// Looked up on each call and not kept, because every scene brings its own manager; it may only be
// used while a scene is loaded.
GDPRUIManager& Terms() { return *GDPRUIManager::Instance; }

// A screen point over the link with this id, found by scanning the text's laid-out screen.
std::optional<engine::Vector2> PointOnLink(const std::string& id) {
    // Tries every fourth pixel of a 540 by 960 area, 135 by 240 points, which is fine enough to
    // hit a word. The text must already be laid out at its final size, so callers let the popup
    // grow first.
    engine::Text& text = *Terms().gdprText;
    for (int y = 0; y < 960; y += 4)
        for (int x = 0; x < 540; x += 4) {
            const engine::Vector2 p(static_cast<float>(x), static_cast<float>(y));
            if (text.LinkIdAt(p) == id) return p;
        }
    // Callers must check for this before they use the point.
    return std::nullopt;
}

// A missing file counts as no consent, but a file without the field makes get throw, so a wrong
// layout does not pass as a plain false.
bool SavedConsent(const MenuScene& s) {
    const auto text = engine::Files::ReadAllText(s.dataDir + "/savedata.json");
    return text && nlohmann::json::parse(*text)["settings"]["GDPRConsent"].get<bool>();
}

TEST(TermsPopupTest, ShownOncePausesAndAcceptingResumesAndEnablesStart) {
    MenuScene s;
    s.Run(kSplash);
    ASSERT_TRUE(s.Shown("TermsPopup"));
    EXPECT_TRUE(s.Paused());
    EXPECT_TRUE(s.EffectsMuted());
    EXPECT_FALSE(s.Shown("StartButton"));
    EXPECT_TRUE(s.Shown("TermsBackground"));
    s.Frames(20);
    EXPECT_FLOAT_EQ(s.Scale("TermsPopup"), 1.0f) << "the popup grows on real time while paused";
    EXPECT_FLOAT_EQ(s.Alpha("TermsBackground"), 1.0f);
    EXPECT_NE(Terms().gdprText->text().find("<link=\"terms\">"), std::string::npos);

    s.Click("AcceptButton");
    // Time, sound, start button and file are checked before the popup has had its 30 frames to
    // close, so accepting does not wait for the closing animation.
    EXPECT_FALSE(s.Paused());
    EXPECT_FALSE(s.EffectsMuted());
    EXPECT_TRUE(s.Shown("StartButton"));
    EXPECT_TRUE(SavedConsent(s));
    s.Frames(30);
    EXPECT_FALSE(s.Shown("TermsPopup"));
    EXPECT_FALSE(s.Shown("TermsBackground")) << "nothing of the terms is left open";

    // The next start skips it.
    s.engine.RequestSceneReload();
    s.Frame();
    s.Run(kSplash);
    EXPECT_FALSE(s.Shown("TermsPopup"));
    EXPECT_FALSE(s.Paused());
    EXPECT_TRUE(s.Shown("StartButton"));
}

TEST(TermsPopupTest, LinkLeadsThroughTheConfirmationToTheBrowserAndBack) {
    MenuScene s;
    s.Run(kSplash);
    s.Frames(20);
    // Both points are taken now, with the popup at full size, and stay usable later because the
    // popup comes back to the same place.
    const auto onTerms = PointOnLink("terms");
    const auto onPrivacy = PointOnLink("privacy");
    ASSERT_TRUE(onTerms && onPrivacy) << "both links are laid out in the text";
    Terms().OnLinkTappedAt(engine::Vector2(2, 2));
    s.Frames(20);
    EXPECT_TRUE(s.Shown("TermsPopup")) << "a tap beside the links does nothing";

    Terms().OnLinkTappedAt(*onPrivacy);
    // The tap only chooses the address; nothing is opened until the confirmation's button is
    // clicked.
    EXPECT_EQ(Terms().ActiveLink(), "https://legal.example.test/privacy-en");
    s.Frames(30);
    EXPECT_FALSE(s.Shown("TermsPopup"));
    ASSERT_TRUE(s.Shown("LinkConfirmPopup"));
    EXPECT_TRUE(s.Shown("TermsBackground")) << "the background stays between the two popups";
    s.Click("OpenLinkButton");
    ASSERT_EQ(s.bridge.openedUrls.size(), 1u);
    EXPECT_EQ(s.bridge.openedUrls[0], "https://legal.example.test/privacy-en");
    s.Frames(30);
    EXPECT_TRUE(s.Shown("TermsPopup")) << "back to the acceptance";
    EXPECT_FALSE(s.Shown("LinkConfirmPopup"));
    EXPECT_TRUE(s.Paused()) << "still paused";

    // The back key cancels the confirmation; on the acceptance popup it does nothing.
    Terms().OnLinkTappedAt(*onTerms);
    s.Frames(30);
    ASSERT_TRUE(s.Shown("LinkConfirmPopup"));
    s.PressBack();
    s.Frames(30);
    EXPECT_TRUE(s.Shown("TermsPopup"));
    EXPECT_FALSE(s.Shown("LinkConfirmPopup"));
    s.PressBack();
    s.Frames(30);
    EXPECT_TRUE(s.Shown("TermsPopup"));
    EXPECT_TRUE(s.Paused());
    // Still the one address from before: cancelling the second confirmation opened nothing.
    EXPECT_EQ(s.bridge.openedUrls.size(), 1u);
}

TEST(TermsPopupTest, UnknownLinkKeepsThePreviousAddressAndEmptyConfirmsNothing) {
    MenuScene s;
    s.Run(kSplash);
    // An id that is neither terms nor privacy still brings up the confirmation, but leaves its
    // button nothing to open. The frames below lay out the new text before it is scanned.
    Terms().gdprText->SetText("Read <link=\"faq\">this</link> first.");
    s.Frames(20);
    const auto onFaq = PointOnLink("faq");
    ASSERT_TRUE(onFaq);
    Terms().OnLinkTappedAt(*onFaq);
    s.Frames(30);
    ASSERT_TRUE(s.Shown("LinkConfirmPopup"));
    EXPECT_EQ(Terms().ActiveLink(), "");
    s.Click("OpenLinkButton");
    s.Frames(30);
    EXPECT_TRUE(s.bridge.openedUrls.empty());
    EXPECT_TRUE(s.Shown("LinkConfirmPopup")) << "stays until cancelled";
}

TEST(TermsPopupTest, GermanGetsTheGermanPages) {
    MenuScene s;
    s.Frame();
    // Set after the first frame but before the splash ends, because the addresses are chosen at
    // the terms step.
    LocalizationManager::Instance->currentLanguage = "de";
    s.Run(kSplash);
    EXPECT_EQ(Terms().termsLink, "https://legal.example.test/terms-de");
    EXPECT_EQ(Terms().privacyLink, "https://legal.example.test/privacy-de");
    // French has no pages of its own here, so choosing again falls back to the English ones and
    // does not keep the German ones.
    LocalizationManager::Instance->currentLanguage = "fr";
    Terms().CheckAndShowGDPRPopup();
    EXPECT_EQ(Terms().termsLink, "https://legal.example.test/terms-en");
}

// The same confirmation serves the acceptance at the start and the settings. Once the terms are
// accepted, cancelling or opening a link must only close the confirmation and leave the settings
// popup as it was.
TEST(TermsPopupTest, SettingsEntriesUseOnlyTheMenuBehaviour) {
    MenuScene s;
    s.Run(kSplash);
    s.Click("AcceptButton");
    s.Frames(30);
    PauseMenuManager::Instance->SetStateMainMenu();
    s.Click("SettingsButton_MainMenu");
    s.Frames(20);
    s.Click("TermsButton");
    s.Frames(30);
    ASSERT_TRUE(s.Shown("LinkConfirmPopup"));
    s.Click("CancelLinkButton");
    s.Frames(30);
    EXPECT_FALSE(s.Shown("LinkConfirmPopup"));
    EXPECT_FALSE(s.Shown("TermsPopup")) << "the start-up cancel is gone: no way back to the acceptance";
    EXPECT_FALSE(s.Shown("TermsBackground"));
    EXPECT_TRUE(s.Paused()) << "the settings popup keeps the game paused";
    EXPECT_TRUE(s.Shown("SettingsPopup"));

    s.Click("PrivacyButton");
    s.Frames(30);
    s.Click("OpenLinkButton");
    ASSERT_EQ(s.bridge.openedUrls.size(), 1u);
    EXPECT_EQ(s.bridge.openedUrls[0], "https://legal.example.test/privacy-en");
    s.Frames(30);
    EXPECT_FALSE(s.Shown("LinkConfirmPopup"));
    EXPECT_FALSE(s.Shown("TermsPopup"));
    // The confirmation has been opened twice by now. One listener on each button means that the
    // start-up ones were removed and that opening it again did not add more, which would run one
    // click's action several times.
    EXPECT_EQ(Terms().confirmButton->onClick.GetRuntimeListenerCount(), 1);
    EXPECT_EQ(Terms().cancelButton->onClick.GetRuntimeListenerCount(), 1);
}

TEST(TermsPopupTest, RefusedAddressesAreNotOpened) {
    MenuScene s({.termsAccepted = true});
    s.Run(kSplash);
    // Replaced after the splash, since the terms step chooses the addresses and would overwrite
    // it.
    Terms().privacyLink = "file:///etc/passwd";
    Terms().OpenPrivacy();
    s.Frames(20);
    s.Click("OpenLinkButton");
    EXPECT_TRUE(s.bridge.openedUrls.empty());
    // The popup still lets the player confirm; the refusal comes at the bridge, which records the
    // address apart from the opened ones.
    EXPECT_EQ(s.bridge.refusedUrls.size(), 1u) << "only web addresses reach the browser";
}

// The settings' Terms of Use and Privacy Policy with the shipped settings, on the real scene:
// each opens the game's own page from the installed files, in the player's language, also when
// pressed before the end of the splash chose the links.
TEST(TermsPagesTest, SettingsEntriesOpenTheShippedPagesWithOrWithoutThePopupStep) {
    // One way to reach a page: how far the opening is when the scene starts, the saved language,
    // the settings button to press and the page file expected.
    struct Case {
        const char* name;
        RunTestStart start;
        const char* language;
        const char* entry;
        const char* page;
    };
    const Case cases[] = {
        {"terms after the opening", RunTestStart::Returning, "en", "TermsButton", "terms-of-use-en.html"},
        {"privacy after the opening", RunTestStart::Returning, "en", "PrivacyButton", "privacy-policy-en.html"},
        {"German privacy after the opening", RunTestStart::Returning, "de", "PrivacyButton", "privacy-policy-de.html"},
        {"terms before the splash ended", RunTestStart::ReturningAtOpening, "en", "TermsButton", "terms-of-use-en.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own bridge, so the lists hold only its addresses. It is declared
        // before the scene so that it is in place first and outlasts it.
        engine::FakePlatformBridge bridge;
        engine::FakePlatformBridge::ScopedCurrent inPlace(bridge);
        RunTestScene s(true, c.start);
        // Another language has to come from the save, so the scene is restarted with it; the
        // English cases go on with the scene as it started.
        if (std::string(c.language) != "en") {
            uitest::RestartWithSettings(s, [&](SettingsData& settings) { settings.language = c.language; });
            ASSERT_EQ(LocalizationManager::Instance->currentLanguage, c.language);
        }
        ASSERT_FALSE(GDPRUIManager::Instance->termsLinkEnglish.empty()) << "the settings ship the addresses";
        // Runs the button's listeners directly, without opening the settings popup, which makes a
        // press possible before the splash has ended.
        s.ButtonNamed(c.entry)->onClick.Invoke();
        s.Run(0.3);
        ASSERT_TRUE(s.Shown("LinkConfirmPopup"));
        s.ButtonNamed("OpenLinkButton")->onClick.Invoke();
        // The expected address is the page's absolute path with links and dots resolved. A page
        // that is not installed makes canonical throw, so the case fails here.
        const std::string file =
            "file://" + std::filesystem::canonical(engine::Resources::AssetPath(std::string("pages/") + c.page)).string();
        // Comparing the whole list also shows that the page was opened exactly once.
        EXPECT_EQ(bridge.openedUrls, std::vector<std::string>{file});
        EXPECT_TRUE(bridge.refusedUrls.empty());
        s.Run(0.5);
        EXPECT_FALSE(s.Shown("LinkConfirmPopup"));
    }
}

}  // namespace
