#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Records the pointer events its object receives.
class EventProbe : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    std::vector<std::string> events;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
};

// Like the game's camera blocker: a flag set on enter and cleared on exit and on disable.
class OverFlag : public Component, public IPointerEnterHandler, public IPointerExitHandler {
public:
    static inline bool over = false;
    void OnPointerEnter(PointerEventData&) override { over = true; }
    void OnPointerExit(PointerEventData&) override { over = false; }
    void OnDisable() override { over = false; }
};

TEST(PointerEventsTest, ClickNeedsPressAndReleaseOnTheSameElement) {
    UiTestScene t;
    Button* button = t.MakeButton("Start", 540, 960, 300, 120);
    auto* probe = button->gameObject()->AddComponent<EventProbe>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    t.Frame();

    t.Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));

    // Pressed on the button, slid off and released elsewhere: the up still reaches the button, no click.
    probe->events.clear();
    t.Press({540, 960});
    t.Move({540, 1300});
    t.Release({540, 1300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"enter", "down", "exit", "up"}));

    // Pressed elsewhere and released on the button: no click either.
    t.Press({100, 100});
    t.Move({540, 960});
    t.Release({540, 960});
    EXPECT_EQ(clicks, 1);

    // A button that is not interactable takes no click.
    button->interactable = false;
    t.Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST(PointerEventsTest, TheTopMostElementTakesThePressAndEventsBubbleToParents) {
    UiTestScene t;
    Button* below = t.MakeButton("Below", 540, 960, 400, 400);
    RectTransform* panel = t.Element("Panel", 540, 960, 200, 200);
    auto* panelProbe = panel->gameObject()->AddComponent<EventProbe>();
    RectTransform* icon = t.Element("Icon", 100, 100, 50, 50, panel->transform());
    icon->gameObject()->AddComponent<Image>();
    int clicks = 0;
    below->onClick.AddListener([&] { ++clicks; });
    t.Frame();

    // The icon has no handler: its parent's probe takes the events, the button below gets nothing.
    t.Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(panelProbe->events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    // An image that is not a raycast target lets the press through.
    icon->gameObject()->GetComponent<Image>()->raycastTarget = false;
    t.Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST(PointerEventsTest, CanvasGroupsBlockOrLetThrough) {
    UiTestScene t;
    Button* button = t.MakeButton("Start", 540, 960, 300, 120);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // A full-screen dimming background above the button.
    RectTransform* background = RectTransform::Create(t.scene(), "Background", t.canvas->transform());
    background->StretchToParent();
    background->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    auto* group = background->gameObject()->AddComponent<CanvasGroup>();
    t.Frame();

    t.Tap({540, 960});
    EXPECT_EQ(clicks, 0) << "a blocking group stops the click below it";

    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    t.Tap({540, 960});
    EXPECT_EQ(clicks, 1) << "a transparent group that does not block lets it through";

    // Alpha alone does not stop blocking: an invisible but blocking group still stops clicks.
    group->blocksRaycasts = true;
    t.Tap({540, 960});
    EXPECT_EQ(clicks, 1);

    // Nested groups: a non-interactable group above the button disables it.
    group->blocksRaycasts = false;
    RectTransform* holder = RectTransform::Create(t.scene(), "Holder", t.canvas->transform());
    holder->StretchToParent();
    auto* outer = holder->gameObject()->AddComponent<CanvasGroup>();
    button->transform()->SetParent(holder->transform(), false);
    outer->interactable = false;
    t.Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsInteractable());
    outer->interactable = true;
    t.Tap({540, 960});
    EXPECT_EQ(clicks, 2);
}

TEST(PointerEventsTest, PointerOverInterfaceFollowsEnterExitAndDisable) {
    UiTestScene t;
    RectTransform* area = t.Element("Area", 540, 200, 1080, 400);
    area->gameObject()->AddComponent<Image>();
    area->gameObject()->AddComponent<OverFlag>();
    OverFlag::over = false;
    t.Frame();

    EXPECT_FALSE(UiSystem::IsPointerOverUI());
    t.Press({540, 200});
    EXPECT_TRUE(OverFlag::over);
    EXPECT_TRUE(UiSystem::IsPointerOverUI());
    // Sliding off the area leaves it.
    t.Move({540, 1200});
    EXPECT_FALSE(OverFlag::over);
    EXPECT_FALSE(UiSystem::IsPointerOverUI());
    t.Move({540, 200});
    EXPECT_TRUE(OverFlag::over);
    // The touch ends: left.
    t.Release({540, 200});
    EXPECT_FALSE(OverFlag::over);
    EXPECT_FALSE(UiSystem::IsPointerOverUI());

    // Disabled while touched: the flag clears and the pointer is no longer over the interface.
    t.Press({540, 200});
    EXPECT_TRUE(OverFlag::over);
    area->gameObject()->SetActive(false);
    EXPECT_FALSE(OverFlag::over);
    t.Move({541, 200});
    EXPECT_FALSE(UiSystem::IsPointerOverUI());
    t.Release({541, 200});

    // A touch on the 3D view is not over the interface.
    t.Press({540, 1500});
    EXPECT_FALSE(UiSystem::IsPointerOverUI());
    t.Release({540, 1500});
}

TEST(PointerEventsTest, ButtonListenersFromTheSceneSurviveRemoveAllListeners) {
    UiTestScene t;
    Button* button = t.MakeButton("Cancel", 540, 960, 300, 120);
    std::vector<std::string> calls;
    button->onClick.AddPersistentListener([&] { calls.push_back("scene"); }, "OnCancel");
    const UiListenerToken token = button->onClick.AddListener([&] { calls.push_back("runtime1"); });
    button->onClick.AddListener([&] { calls.push_back("runtime2"); });
    t.Frame();

    button->onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "runtime1", "runtime2"}));
    calls.clear();
    EXPECT_TRUE(button->onClick.RemoveListener(token));
    t.Tap({540, 960});
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "runtime2"}));
    calls.clear();
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { calls.push_back("menu"); });
    button->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "menu"}));
    EXPECT_EQ(button->onClick.GetPersistentEventCount(), 1);
    // A throwing listener does not stop the others.
    calls.clear();
    button->onClick.AddListener([] { throw std::runtime_error("listener failed"); });
    button->onClick.AddListener([&] { calls.push_back("after"); });
    button->onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "menu", "after"}));
}

TEST(PointerEventsTest, WorldSpaceCanvasTakesTouchesAlongItsEventRay) {
    UiTestScene t;
    GameObject* worldRoot = t.scene().CreateGameObject("WorldCanvas");
    auto* rt = worldRoot->AddComponent<RectTransform>();
    rt->SetSizeDelta(Vector2(2.0f, 2.0f));
    auto* canvas = worldRoot->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    worldRoot->transform()->SetLocalPosition(Vector3(0, 0, 10));
    // An orthographic-like camera: one pixel is 1/100 unit, screen centre on the z axis.
    canvas->eventCamera = [](const Vector2& p, Ray& ray) {
        ray = Ray(Vector3((p.x - 540.0f) / 100.0f, (p.y - 960.0f) / 100.0f, 0.0f), Vector3(0, 0, 1));
        return true;
    };
    RectTransform* b = RectTransform::Create(t.scene(), "Tap", worldRoot->transform());
    b->SetSizeDelta(Vector2(1.0f, 1.0f));
    b->gameObject()->AddComponent<Image>();
    auto* button = b->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    t.Frame();

    t.Tap({540 + 20, 960 - 20});
    EXPECT_EQ(clicks, 1);
    t.Tap({540 + 80, 960});
    EXPECT_EQ(clicks, 1) << "outside the 1 x 1 element";
    // Wired to a camera at the origin looking along +z: the screen centre looks at the element.
    GameObject* camObject = t.scene().CreateGameObject("Camera");
    auto* camera = camObject->AddComponent<Camera>();
    canvas->SetEventCamera(camera);
    b->SetAnchoredPosition(Vector2(0.0f));
    t.Frame();
    t.Tap({540, 960});
    EXPECT_EQ(clicks, 2);
    t.Tap({100, 100});
    EXPECT_EQ(clicks, 2);

    // A screen-space element in front takes the touch first.
    t.MakeButton("Overlay", 540, 960, 400, 400);
    t.Frame();
    t.Tap({540, 960});
    EXPECT_EQ(clicks, 2);
}

// The interface tints a control from the canvas groups its walk passed on the way down: that
// must agree with the groups looked up from the control itself, in every arrangement.
TEST(PointerEventsTest, AControlsTintFollowsTheGroupsAboveIt) {
    UiTestScene t;
    RectTransform* outerRt = t.Element("Outer", 540, 960, 800, 800);
    auto* outer = outerRt->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* innerRt = t.Element("Inner", 400, 400, 600, 600, outerRt->transform());
    auto* inner = innerRt->gameObject()->AddComponent<CanvasGroup>();
    Button* button = t.MakeButton("Button", 300, 300, 200, 100, innerRt->transform());
    Graphic* graphic = button->targetGraphic.get();
    ASSERT_NE(graphic, nullptr);
    const struct {
        const char* step;
        std::function<void()> change;
        bool interactable;
    } steps[] = {
        {"no group stops it", [] {}, true},
        {"the outer group stops it", [&] { outer->interactable = false; }, false},
        {"the inner group ignores its parents", [&] { inner->ignoreParentGroups = true; }, true},
        {"and stops it itself", [&] { inner->interactable = false; }, false},
        {"a disabled group counts for nothing", [&] { inner->SetEnabled(false); }, false},
        {"the outer group allows it again", [&] { outer->interactable = true; }, true},
        {"its own switch", [&] { button->interactable = false; }, false},
    };
    for (const auto& s : steps) {
        s.change();
        t.Frame();
        const Color want = s.interactable ? button->colors.normalColor : button->colors.disabledColor;
        EXPECT_TRUE(graphic->tint == want) << s.step;
        EXPECT_TRUE(graphic->tint == button->StateColor()) << s.step;
    }
}

} // namespace
