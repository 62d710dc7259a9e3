#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/run/GameSessionManager.h"
#include "game/presentation/SetTransparencyOnChildren.h"
#include "game/progression/AnimalManager.h"
#include "game/presentation/ClickableMesh.h"
#include "game/ui/MenuAnimalObjectCanvas.h"
#include "game/ui/PopupAnimator.h"
#include "game/ui/PopupAnimatorNoUnpause.h"
#include "game/ui/SmartUIButton.h"
#include "game/ui/ZoomedInAnimalMenuManager.h"
#include "tests/game/run/RunTestScene.h"
#include "tests/game/ui/UiTestScene.h"

using namespace game;
using engine::Vector3;

namespace {

float ScaleOf(RunTestScene& s, const char* name) { return s.Find(name)->transform()->localScale().x; }

// A tap on the menu's newspaper opens the fact of the day with the shared popup animation over a
// paused menu: the background fades in first, then the panel grows; its close button reverses it
// and the menu runs on.
TEST(PopupSceneTest, NewspaperFactPanelOpensAndClosesWithThePopupAnimation) {
    RunTestScene s;
    uitest::RestartWithSettings(s);
    engine::GameObject* popup = s.Find("FactOfTheDayPopup");
    ASSERT_NE(popup->GetComponent<PopupAnimator>(), nullptr);
    s.Find("Newspaper")->GetComponent<ClickableMesh>()->onClick.Invoke();
    s.Frame();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "the menu waits behind the fact";
    EXPECT_TRUE(s.Shown("FactOfTheDayBackground"));
    EXPECT_FALSE(s.Shown("FactOfTheDayPanel")) << "the background fades in first";
    for (int i = 0; i < 15; ++i) s.Frame();
    ASSERT_TRUE(s.Shown("FactOfTheDayPanel"));
    EXPECT_GT(ScaleOf(s, "FactOfTheDayPanel"), 0.0f);
    EXPECT_LT(ScaleOf(s, "FactOfTheDayPanel"), 1.0f) << "growing";
    for (int i = 0; i < 15; ++i) s.Frame();
    EXPECT_FLOAT_EQ(ScaleOf(s, "FactOfTheDayPanel"), 1.0f);

    s.Find("FactOfTheDayPanel")->transform()->Find("CloseButton")->gameObject()->GetComponent<engine::Button>()->Press();
    for (int i = 0; i < 40; ++i) s.Frame();
    EXPECT_FALSE(s.Shown("FactOfTheDayPanel"));
    EXPECT_FALSE(s.Shown("FactOfTheDayBackground"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// The reset dialog opens and closes with the popup animation inside the settings popup and leaves
// the pause as the settings popup set it.
TEST(PopupSceneTest, ResetDialogAnimatesAndLeavesThePauseAlone) {
    RunTestScene s;
    uitest::RestartWithSettings(s);
    s.ButtonNamed("SettingsButton_MainMenu")->Press();
    for (int i = 0; i < 30; ++i) s.Frame();
    s.ButtonNamed("Tab_More")->Press();
    s.Frame();
    ASSERT_NE(s.Find("ResetDialog")->GetComponent<PopupAnimatorNoUnpause>(), nullptr);
    const float pause = engine::Time::timeScale();
    s.ButtonNamed("ResetDataButton")->Press();
    for (int i = 0; i < 5; ++i) s.Frame();
    EXPECT_TRUE(s.Shown("ResetDialogBackground"));
    for (int i = 0; i < 30; ++i) s.Frame();
    ASSERT_TRUE(s.Shown("ResetConfirmationPanel"));
    EXPECT_FLOAT_EQ(ScaleOf(s, "ResetConfirmationPanel"), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), pause);
    s.ButtonNamed("CancelResetButton")->Press();
    for (int i = 0; i < 40; ++i) s.Frame();
    EXPECT_FALSE(s.Shown("ResetConfirmationPanel"));
    EXPECT_FALSE(s.Shown("ResetDialogBackground"));
    EXPECT_TRUE(s.Shown("SettingsPopup"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), pause) << "the settings popup keeps its pause";
}

// The end screens move: the hatch news turns its sunburst on game time, the new best spins its
// stars on real time, also while paused, and the golden egg fades in through its transparency
// control each time it is shown.
TEST(EndScreenSceneTest, SunburstStarsAndGoldenEggMove) {
    RunTestScene s;
    engine::GameObject* hatch = s.Find("GameEndContinueSectionNewHatch");
    hatch->SetActive(true);
    engine::Transform* burst = s.Find("HatchSunburst")->transform();
    const float burst0 = burst->localEulerAngles().z;
    s.Run(0.5);
    EXPECT_GT(std::abs(burst->localEulerAngles().z - burst0), 5.0f);
    hatch->SetActive(false);

    engine::GameObject* cheer = s.Find("GameEndContinueSectionNewHighScore_Canvas");
    cheer->SetActive(true);
    engine::Transform* star = s.Find("CheerStar")->transform();
    engine::Time::SetTimeScale(0.0f);
    const float star0 = star->localEulerAngles().z;
    for (int i = 0; i < 30; ++i) s.Frame();
    EXPECT_GT(std::abs(star->localEulerAngles().z - star0), 20.0f) << "spinning while paused";
    engine::Time::SetTimeScale(1.0f);

    engine::GameObject* egg = s.Find("GameEndContinueSectionNewHighScore_Model");
    ASSERT_NE(egg->GetComponent<SetTransparencyOnChildren>(), nullptr);
    auto* renderer = egg->GetComponentInChildren<engine::MeshRenderer>(true);
    std::shared_ptr<engine::Material> own;
    for (int shown = 0; shown < 2; ++shown) {
        egg->SetActive(true);
        s.Run(0.3);
        const auto fading = renderer->sharedMaterial();
        EXPECT_GT(fading->GetFloat("_Alpha"), 0.0f);
        EXPECT_LT(fading->GetFloat("_Alpha"), 1.0f);
        s.Run(0.8);
        const auto restored = renderer->sharedMaterial();
        EXPECT_NE(restored, fading) << "a copy of the replacement while fading, its own material after";
        EXPECT_FLOAT_EQ(restored->GetFloat("_Alpha"), 1.0f);
        if (own) {
            EXPECT_EQ(restored, own) << "the same own material each time";
        }
        own = restored;
        egg->SetActive(false);
        s.Frame();
    }
}

// Each animal of the menu carries its tap component with a short-tap button in an interface area
// over it; a tap there, seen through the menu camera, opens the animal's close-up over the paused
// menu.
TEST(MenuAnimalSceneTest, ShortTapOnTheAnimalsAreaOpensItsCloseUp) {
    RunTestScene s;
    const std::string id = AnimalManager::Instance->animals.front().animalID;
    uitest::RestartWithHatched(s, {id});
    s.Run(0.5);
    for (const AnimalData& a : AnimalManager::Instance->animals) {
        ASSERT_NE(a.referenceToMenuSceneObject->GetComponent<MenuAnimalObjectCanvas>(), nullptr) << a.animalID;
        ASSERT_NE(a.referenceToMenuSceneObject->GetComponentInChildren<SmartUIButton>(true), nullptr) << a.animalID;
    }
    const AnimalData& hatched = AnimalManager::Instance->animals.front();
    ASSERT_TRUE(hatched.hatched);
    engine::GameObject* area = hatched.referenceToMenuSceneObject->GetComponentInChildren<SmartUIButton>(true)->gameObject();
    const engine::Camera* camera = s.Find("MenuCamera")->GetComponent<engine::Camera>();
    // The orbiting camera sees the area face on now and then.
    engine::Vector2 at(0.0f);
    bool over = false;
    for (int i = 0; i < 60 * 20 && !over; ++i) {
        s.Frame();
        engine::Vector3 corners[4];
        area->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        const Vector3 p = camera->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
        at = engine::Vector2(p.x, p.y);
        over = p.z > 0 && engine::UiSystem::Current()->RaycastTop(at) == area;
    }
    ASSERT_TRUE(over) << "the area never came under the menu camera's view";
    s.TapAt(at);
    ZoomedInAnimalMenuManager& closeUp = *ZoomedInAnimalMenuManager::Instance;
    EXPECT_TRUE(closeUp.IsOpen());
    EXPECT_FALSE(closeUp.openedFromMainUI) << "opened from the menu scene";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(closeUp.nameText->text(), hatched.animalName);
}

// A menu animal not hatched yet is nowhere to be tapped: no point of the menu camera's picture
// reaches its box or its tap area.
TEST(MenuAnimalSceneTest, AnimalsNotHatchedTakeNoTap) {
    RunTestScene s;
    const std::string id = AnimalManager::Instance->animals.front().animalID;
    uitest::RestartWithHatched(s, {id});
    s.Run(0.5);
    const engine::Camera* camera = s.Find("MenuCamera")->GetComponent<engine::Camera>();
    engine::UiSystem* ui = engine::UiSystem::Current();
    int hatchedHits = 0;
    for (int frame = 0; frame < 4; ++frame) {
        s.Run(2.0);  // from around the orbit
        for (float x = 5; x < 540; x += 15) {
            for (float y = 5; y < 960; y += 15) {
                const engine::Vector2 at(x, y);
                engine::Transform* tapped = nullptr;
                if (engine::GameObject* top = ui->RaycastTop(at)) tapped = top->transform();
                engine::RaycastHit hit;
                if (!tapped && engine::Physics::Raycast(camera->ScreenPointToRay(at), hit)) tapped = hit.transform;
                if (!tapped) continue;
                for (const AnimalData& a : AnimalManager::Instance->animals) {
                    if (!tapped->IsChildOf(a.referenceToMenuSceneObject->transform())) continue;
                    if (a.hatched) ++hatchedHits;
                    else ADD_FAILURE() << a.animalID << " taken at " << x << ", " << y;
                }
            }
        }
    }
    EXPECT_GT(hatchedHits, 0) << "the hatched one is there to be tapped";
}

}  // namespace
