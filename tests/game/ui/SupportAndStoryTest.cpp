#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/platform/FakePlatformBridge.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/localization/StoryNookManager.h"
#include "sdk/desktopui/DesktopPresenters.h"
#include "sdk/desktopui/DesktopSupportPanel.h"
#include "sdk/supportdesk/DesktopSupportDesk.h"
#include "tests/game/run/RunTestScene.h"

namespace {

using Panel = sdk::DesktopSupportPanel;

struct PresentersInPlace {
    PresentersInPlace() { sdk::DesktopPresenters::Install(); }
    ~PresentersInPlace() { sdk::DesktopPresenters::Uninstall(); }
};

std::vector<nlohmann::json> Messages(const RunTestScene& s) {
    std::vector<nlohmann::json> out;
    std::ifstream f(std::filesystem::path(s.dataDir) / sdk::DesktopSupportDesk::kMessagesFileName);
    for (std::string line; std::getline(f, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

// With the shipped settings (no support account, no support pages) the settings' FAQ and
// Contact us open the desk's own panel: the FAQ, the contact form whose message is typed, sent
// and kept with the player's id, and Close.
TEST(SupportDeskPanelTest, FaqAndContactFormWorkAndClose) {
    PresentersInPlace presenters;
    RunTestScene s;
    s.Run(1.2);  // the support login, a second after the desk was installed

    s.ButtonNamed("FAQButton")->onClick.Invoke();
    s.Frame();
    ASSERT_TRUE(s.Shown(Panel::kObjectName)) << "the FAQ shows";
    EXPECT_TRUE(s.Shown(Panel::kFaqPageName));
    EXPECT_FALSE(s.Shown(Panel::kContactPageName));
    ASSERT_TRUE(s.TapObject(Panel::kContactButtonName));
    EXPECT_TRUE(s.Shown(Panel::kContactPageName));

    // An empty message is refused; a typed one is kept.
    ASSERT_TRUE(s.TapObject(Panel::kSendButtonName));
    EXPECT_TRUE(Messages(s).empty());
    EXPECT_NE(s.Find(Panel::kStatusName)->GetComponent<engine::Text>()->text().find("write a message"), std::string::npos);
    ASSERT_TRUE(s.TapObject(Panel::kMessageFieldName));
    engine::Input::TextInput("The egg rolls too fast");
    s.Frame();
    ASSERT_TRUE(s.TapObject(Panel::kSendButtonName));
    const auto messages = Messages(s);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["message"], "The egg rolls too fast");
    EXPECT_FALSE(messages[0]["userId"].get<std::string>().empty()) << "kept with the logged-in player";
    EXPECT_NE(s.Find(Panel::kStatusName)->GetComponent<engine::Text>()->text().find("Thank you"), std::string::npos);
    EXPECT_EQ(s.Find(Panel::kMessageFieldName)->GetComponent<engine::InputField>()->text(), "");

    ASSERT_TRUE(s.TapObject(Panel::kCloseButtonName));
    EXPECT_FALSE(s.Shown(Panel::kObjectName)) << "closed";

    // Contact us goes straight to the form.
    s.ButtonNamed("ContactUsButton")->onClick.Invoke();
    s.Frame();
    EXPECT_TRUE(s.Shown(Panel::kContactPageName));
    s.ButtonNamed(Panel::kCloseButtonName)->onClick.Invoke();
    s.Frame();
    EXPECT_FALSE(s.Shown(Panel::kObjectName));
}

// Share with the shipped settings and no remote text: the store text with its address.
TEST(ShareOnTheDesktopTest, SharesTheStoreTextWithItsAddress) {
    engine::FakePlatformBridge bridge;
    engine::FakePlatformBridge::ScopedCurrent inPlace(bridge);
    RunTestScene s;
    s.ButtonNamed("ShareButton")->onClick.Invoke();
    ASSERT_EQ(bridge.shares.size(), 1u);
    EXPECT_NE(bridge.shares[0].text.find("Eggfield"), std::string::npos) << bridge.shares[0].text;
    EXPECT_NE(bridge.shares[0].text.find("https://"), std::string::npos) << "with the store address";
}

// The story panel opens from the main menu's story button with the story in the player's
// language, and its Close closes it.
TEST(StoryPanelTest, OpensFromTheMenuAndCloses) {
    RunTestScene s;
    ASSERT_TRUE(s.Shown("StoryButton")) << "on the main menu";
    EXPECT_FALSE(s.Shown("StoryPanel"));
    ASSERT_TRUE(s.TapObject("StoryButton"));
    ASSERT_TRUE(s.Shown("StoryPanel"));
    const std::string story = s.Find("StoryText")->GetComponent<engine::Text>()->text();
    EXPECT_GT(story.size(), 40u) << "the story is shown: " << story;
    EXPECT_EQ(story.find("Translation"), std::string::npos) << story;

    engine::GameObject* close = nullptr;
    for (engine::Transform* child : s.Find("StoryPanel")->transform()->children())
        if (child->gameObject()->name() == "CloseButton") close = child->gameObject();
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(s.Shown("StoryPanel"));

    s.PressStart();
    s.Run(1.0);
    EXPECT_FALSE(s.Shown("StoryButton")) << "not in a run";
}

}  // namespace
