/*
 * Presses the privacy and share buttons of the real scene's settings and checks that the consent
 * service, the platform bridge and analytics each receive the call.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/services/AdConsentManager.h"
#include "game/services/RemoteConfigManager.h"
#include "tests/game/run/RunTestScene.h"
#include "tests/game/services/ServiceFakes.h"

using namespace game;

namespace {

// The settings page's service buttons reach the services of the real scene.
TEST(ServiceSceneTest, SettingsButtonsReachTheServices) {
    ServiceFakes fakes{"scene-wiring", false};
    // Set before the scene exists, since its start-up fetch reads the link; the 0.2 s below let
    // that fetch finish.
    fakes.remoteConfig.remoteValues = {{"share_link", "https://example.test/hatch-with-me"}};
    RunTestScene scene;
    scene.Run(0.2);
    ASSERT_EQ(RemoteConfigManager::Instance->ShareLink(), "https://example.test/hatch-with-me");

    // Settings, then its More page: the page's buttons wake when first shown.
    scene.ButtonNamed("SettingsButton_MainMenu")->onClick.Invoke();
    scene.Run(0.5);
    scene.ButtonNamed("Tab_More")->onClick.Invoke();
    scene.Frame();
    ASSERT_TRUE(scene.Shown("ShareButton"));

    engine::Button* privacy = scene.ButtonNamed("PrivacyOptionsButton");
    ASSERT_NE(privacy, nullptr);
    // The manager must hold this very button, not merely one that behaves alike.
    EXPECT_EQ(AdConsentManager::Instance->privacyButton.get(), privacy);
    privacy->onClick.Invoke();
    scene.Frame();
    EXPECT_EQ(fakes.consent.privacyFormRequests, 1);

    scene.ButtonNamed("ShareButton")->onClick.Invoke();
    // Stops the test before shares[0] is read from an empty list.
    ASSERT_EQ(fakes.bridge.shares.size(), 1u);
    EXPECT_EQ(fakes.bridge.shares[0].text, "https://example.test/hatch-with-me");
    EXPECT_EQ(scene.EventCount("share_button_clicked"), 1);
}

}  // namespace
