#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/progression/AnimalManager.h"
#include "game/ui/AnimalMenuManager.h"
#include "game/ui/AnimalMenuUI.h"
#include "game/ui/CircularText.h"
#include "game/ui/ZoomedInAnimalMenuManager.h"
#include "tests/game/ui/UiTestScene.h"

using namespace game;

namespace {

// The real scene with the duck and the owl hatched and a best score of 321.
class CollectionMenuTest : public ::testing::Test {
protected:
    void SetUp() override { uitest::RestartWithHatched(s, {"duck", "owl", "goose", "parrot"}, 321.0f); }
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    AnimalData& Animal(const std::string& id) {
        for (AnimalData& a : AnimalManager::Instance->animals)
            if (a.animalID == id) return a;
        throw std::runtime_error("no animal " + id);
    }
    static AnimalMenuUI& Entry(const AnimalData& a) { return *dynamic_cast<AnimalMenuUI*>(a.animalMenuUIComponent.get()); }
    engine::GameObject* ListPanel() { return AnimalMenuManager::Instance->menuPanel.get(); }
    engine::CanvasGroup& Background() { return *AnimalMenuManager::Instance->fadeInTarget; }
    float ListScale() { return ListPanel()->transform()->localScale().x; }
    bool MenuButtonsShown() { return s.Shown("StartButton") && s.Shown("SettingsButton_MainMenu"); }
    // Frames of real time; the scaled clock may stand still.
    void Real(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) s.Frame();
    }
    ZoomedInAnimalMenuManager& CloseUp() { return *ZoomedInAnimalMenuManager::Instance; }

    RunTestScene s;
};

TEST_F(CollectionMenuTest, TheListShowsEveryAnimalHatchedOrNotWithTheYolkItTakes) {
    s.ButtonNamed("CollectionButton")->Press();
    Real(0.5);
    ASSERT_TRUE(ListPanel()->activeInHierarchy());
    float lastThreshold = -1.0f;
    int lastSibling = -1;
    for (const AnimalData& a : AnimalManager::Instance->animals) {
        const bool hatched = a.animalID == "duck" || a.animalID == "owl" || a.animalID == "goose" || a.animalID == "parrot";
        EXPECT_EQ(a.hatched, hatched) << a.animalID;
        AnimalMenuUI& entry = Entry(a);
        EXPECT_EQ(entry.hatchedPanel->activeSelf(), hatched) << a.animalID;
        EXPECT_EQ(entry.unhatchedPanel->activeSelf(), !hatched) << a.animalID;
        // Both panels name the threshold in yolk.
        for (engine::GameObject* panel : {entry.hatchedPanel.get(), entry.unhatchedPanel.get()}) {
            engine::Transform* amount = panel->transform()->Find("text_highScore");
            ASSERT_NE(amount, nullptr);
            EXPECT_EQ(amount->gameObject()->GetComponent<engine::Text>()->text(), engine::NumberFormat::General(a.hatchThreshold));
        }
        // In rising thresholds.
        EXPECT_GE(a.hatchThreshold, lastThreshold);
        EXPECT_GT(entry.transform()->GetSiblingIndex(), lastSibling);
        lastThreshold = a.hatchThreshold;
        lastSibling = entry.transform()->GetSiblingIndex();
    }
    EXPECT_EQ(s.Find("BestScoreText")->GetComponent<engine::Text>()->text(), "321");
}

// The list opens on real time while the game is paused: 0.2 s of background fade, then 0.2 s of
// growth; it closes the other way round and gives the game and the menu's buttons back.
TEST_F(CollectionMenuTest, OpeningAndClosingTakeFourTenthsOfASecondEach) {
    ASSERT_TRUE(MenuButtonsShown());
    s.ButtonNamed("CollectionButton")->Press();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(MenuButtonsShown());
    Real(0.1);
    EXPECT_NEAR(Background().alpha, 0.5f, 0.1f);
    EXPECT_FLOAT_EQ(ListScale(), 0.0f) << "the list grows only after the fade";
    Real(0.15);
    EXPECT_FLOAT_EQ(Background().alpha, 1.0f);
    EXPECT_GT(ListScale(), 0.0f);
    EXPECT_LT(ListScale(), 1.0f);
    EXPECT_FALSE(Background().interactable);
    Real(0.2);
    EXPECT_FLOAT_EQ(ListScale(), 1.0f);
    EXPECT_TRUE(Background().interactable && Background().blocksRaycasts);

    s.ButtonNamed("AnimalListCloseButton")->Press();
    EXPECT_FALSE(Background().interactable);
    Real(0.1);
    EXPECT_NEAR(ListScale(), 0.5f, 0.1f);
    EXPECT_FLOAT_EQ(Background().alpha, 1.0f);
    Real(0.15);
    EXPECT_FALSE(ListPanel()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "still paused while the background fades";
    Real(0.2);
    EXPECT_FALSE(Background().gameObject()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(MenuButtonsShown());
}

TEST_F(CollectionMenuTest, ClosingDuringTheOpenShrinksFromFullSize) {
    AnimalMenuManager::Instance->OpenMenu();
    Real(0.3);
    ASSERT_LT(ListScale(), 0.8f);
    AnimalMenuManager::Instance->CloseMenu();
    // Its first step, in the call: one frame's worth down from 1, whatever the open had reached.
    EXPECT_NEAR(ListScale(), 1.0f - (1.0f / 60) / 0.2f, 1e-3f);
    Real(0.5);
    EXPECT_FALSE(ListPanel()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// From a list entry: the close-up shows the animal with its curved texts and model, the list
// makes way; closing the close-up brings the list back at once, still paused.
TEST_F(CollectionMenuTest, CloseUpFromTheListReturnsToTheList) {
    s.ButtonNamed("CollectionButton")->Press();
    Real(0.5);
    AnimalData& duck = Animal("duck");
    duck.animalMenuButton->Press();
    ASSERT_TRUE(CloseUp().IsOpen());
    EXPECT_FALSE(ListPanel()->activeSelf());
    EXPECT_TRUE(CloseUp().openedFromMainUI);
    EXPECT_EQ(CloseUp().nameText->text(), "Duck");
    const std::string yolk = engine::NumberFormat::General(duck.hatchThreshold);
    EXPECT_EQ(CloseUp().yolkTresholdText->text(), yolk);
    engine::Text& circleName = *CloseUp().circleNameTexts.at(0);
    engine::Text& circleYolk = *CloseUp().circleYolkAmountTexts.at(0);
    EXPECT_EQ(circleName.text(), "Duck");
    EXPECT_FLOAT_EQ(circleName.gameObject()->GetComponent<CircularText>()->m_arcDegrees, 40.0f);
    EXPECT_EQ(circleYolk.text(), yolk);
    EXPECT_FLOAT_EQ(circleYolk.gameObject()->GetComponent<CircularText>()->m_arcDegrees, 10.0f * static_cast<float>(yolk.size()) - 5.0f);
    EXPECT_TRUE(duck.zoomedInAnimalObject->activeSelf());
    EXPECT_EQ(CloseUp().ActiveAnimalObject(), duck.zoomedInAnimalObject.get());

    s.ButtonNamed("CloseUpCloseButton")->Press();
    EXPECT_FALSE(CloseUp().IsOpen());
    EXPECT_FALSE(duck.zoomedInAnimalObject->activeSelf());
    EXPECT_EQ(CloseUp().nameText->text(), "");
    EXPECT_EQ(circleName.text(), "");
    EXPECT_TRUE(ListPanel()->activeSelf()) << "the list is back at once";
    EXPECT_FLOAT_EQ(Background().alpha, 1.0f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(MenuButtonsShown());

    s.ButtonNamed("AnimalListCloseButton")->Press();
    Real(0.5);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(MenuButtonsShown());
}

// A tap on a hatched animal standing in the menu opens its close-up over the paused menu; closing
// it gives the game and the buttons back.
TEST_F(CollectionMenuTest, ATapOnAMenuAnimalOpensItsCloseUp) {
    s.Run(0.2);  // the animals answer once the collection has mapped them, 0.1 s after the start
    engine::Camera* camera = s.Find("MenuCamera")->GetComponent<engine::Camera>();
    engine::UiSystem* ui = engine::UiSystem::Current();
    const AnimalData* tapped = nullptr;
    engine::Vector2 at(0.0f);
    for (const char* id : {"duck", "owl", "goose", "parrot"}) {
        const AnimalData& a = Animal(id);
        engine::GameObject* model = a.referenceToMenuSceneObject.get();
        const engine::Vector3 centre =
            model->transform()->TransformPoint(model->GetComponent<engine::BoxCollider>()->center());
        const engine::Vector3 p = camera->WorldToScreenPoint(centre);
        const engine::Vector2 screen(p.x, p.y);
        if (p.z <= 0 || screen.x < 10 || screen.y < 10 || screen.x > 530 || screen.y > 950) continue;
        // Behind a button of the menu; the animal's own tap area is where the tap should land.
        if (engine::GameObject* top = ui->RaycastTop(screen); top && !top->transform()->IsChildOf(model->transform()))
            continue;
        tapped = &a;
        at = screen;
        break;
    }
    ASSERT_NE(tapped, nullptr) << "a hatched animal in view";
    s.TapAt(at);
    ASSERT_TRUE(CloseUp().IsOpen());
    EXPECT_EQ(CloseUp().nameText->text(), tapped->animalName);
    EXPECT_FALSE(CloseUp().openedFromMainUI);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(MenuButtonsShown());

    CloseUp().CloseMenu();
    EXPECT_TRUE(CloseUp().openedFromMainUI);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(MenuButtonsShown());
    EXPECT_FALSE(ListPanel()->activeSelf()) << "the list was never involved";
}

}  // namespace
