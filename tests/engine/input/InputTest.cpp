/*
 * Feeds raw mouse, touch, key and gyroscope events to the input layer, steps the engine frame by
 * frame, and checks what game code would then see. Injected touch and key events become visible at
 * the next frame, so the tests alternate between injecting and stepping. Input state is static and
 * shared between tests, which is why the fixture resets it on both sides. The later tests build
 * input actions from a JSON description and count the callbacks that key presses cause.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The static state outlives any one engine, so it is cleared before the new input system
        // joins and again at the end. Otherwise a key left down by one test would reach the next.
        Input::Reset();
        engine.AddSystem<InputSystem>();
    }
    void TearDown() override { Input::Reset(); }
    void Frame() { engine.Step(1.0 / 60); }
    Engine engine;
};

// A drag as the script player feeds it (the mouse acting as the primary touch): began, moved and
// ended each for exactly one frame, stationary while the finger rests.
TEST_F(InputTest, ScriptedDragGivesEachTouchPhaseForOneFrame) {
    std::vector<TouchPhase> phases;
    // Called once per frame, so a phase that lasted two frames would appear twice in the list and
    // fail the final comparison.
    auto record = [&] { phases.push_back(Input::primaryTouch().phase); };
    Frame();
    record();
    Input::MouseButton(0, true, {100, 200});
    Frame();
    record();
    EXPECT_TRUE(Input::primaryTouch().wasPressedThisFrame);
    EXPECT_TRUE(Input::primaryTouch().isPressed);
    // Kept for later, since the id must stay the same until the release and differ for the next
    // touch.
    const int id = Input::primaryTouch().touchId;
    Input::MouseMove({130, 200});
    Frame();
    record();
    // The delta is the movement since the previous frame: 130 - 100 = 30 in x.
    EXPECT_EQ(Input::primaryTouch().delta, Vector2(30, 0));
    EXPECT_FALSE(Input::primaryTouch().wasPressedThisFrame);
    Frame();
    record();  // resting
    Input::MouseMove({150, 210});
    Frame();
    record();
    Input::MouseButton(0, false, {150, 210});
    Frame();
    record();
    // The frame that reports the end still carries the last position and the id, so game code can
    // finish a drag from it.
    EXPECT_EQ(Input::primaryTouch().position, Vector2(150, 210));
    EXPECT_EQ(Input::primaryTouch().touchId, id);
    EXPECT_TRUE(Input::primaryTouch().wasReleasedThisFrame);
    Frame();
    record();
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::None, TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                               TouchPhase::Moved, TouchPhase::Ended, TouchPhase::None}));
    // The next touch gets a new id.
    Input::TouchDown({10, 10});
    Frame();
    EXPECT_NE(Input::primaryTouch().touchId, id);
}

// A tap whose press and release arrive before one frame still shows as a press, then a release.
TEST_F(InputTest, PressAndReleaseBetweenTwoFramesAreNotLost) {
    // All four events come before a single frame. Reading just the latest state would find
    // everything up again, so the releases have to be held back for the second frame.
    Input::MouseButton(0, true, {5, 5});
    Input::MouseButton(0, false, {5, 5});
    Input::KeyEvent(Key::Escape, true);
    Input::KeyEvent(Key::Escape, false);
    Frame();
    EXPECT_EQ(Input::primaryTouch().phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    Frame();
    EXPECT_EQ(Input::primaryTouch().phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    // In the frame that reports the release, the key already counts as up.
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
}

TEST_F(InputTest, FocusLossCancelsTheTouchAndWithoutATouchscreenThereIsNone) {
    Input::TouchDown({1, 1});
    Frame();
    Input::FocusLost();
    Frame();
    // An interrupted touch ends as Canceled, not Ended, so a game can tell it from a finished tap.
    EXPECT_EQ(Input::primaryTouch().phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::primaryTouch().isPressed);
    // From here the mouse no longer stands in for a finger; its press shows up as a mouse button
    // alone.
    Input::SetTouchscreenPresent(false);
    Input::MouseButton(0, true, {3, 3});
    Frame();
    EXPECT_FALSE(Input::touchscreenPresent());
    EXPECT_FALSE(Input::primaryTouch().isPressed);
    EXPECT_TRUE(Input::GetMouseButton(0));  // the mouse itself still works
}

TEST_F(InputTest, GyroscopeIsAbsentUntilOneIsInjected) {
    EXPECT_EQ(Input::gyroscope(), nullptr);
    auto gyro = std::make_shared<Gyroscope>();
    // The test keeps its own shared pointer, so it can go on injecting values after handing the
    // device over.
    Input::SetGyroscope(gyro);
    gyro->InjectAngularVelocity({0, 1.5f, 0});
    EXPECT_EQ(Input::gyroscope()->angularVelocity(), Vector3(0.0f));  // off until enabled
    Input::gyroscope()->Enable();
    // The value injected while the device was off is readable once it is enabled, with no second
    // injection.
    EXPECT_FLOAT_EQ(Input::gyroscope()->angularVelocity().y, 1.5f);
}

// The back-key description of the pause menu and the terms popup.
const char* kBackActions = R"({
    "name": "AndroidInput",
    "maps": [
        {
            "name": "UI",
            "id": "605ed36d-293c-4cab-a8cb-5971b1005963",
            "actions": [
                {
                    "name": "Back",
                    "type": "Button",
                    "id": "2af45b9c-d203-4e40-a246-5ab6f92878be",
                    "expectedControlType": "",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                }
            ],
            "bindings": [
                {
                    "name": "",
                    "id": "47a17842-c008-4b09-b4e4-c72f5718bda5",
                    "path": "<Keyboard>/escape",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Back",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        }
    ],
    "controlSchemes": []
})";

struct Counts {
    int started = 0, performed = 0, canceled = 0;
    // Holds the subscriptions next to the counters that their callbacks increase.
    std::vector<engine::Subscription> watching;
};

// The callbacks hold a reference to c, so it has to stay at the same address, neither moved nor
// gone, while the action can still fire.
void Watch(InputAction& a, Counts& c) {
    c.watching.push_back(a.started.Subscribe([&c](const InputAction::Context&) { ++c.started; }));
    c.watching.push_back(a.performed.Subscribe([&c](const InputAction::Context& ctx) {
        EXPECT_EQ(ctx.controlPath, "<Keyboard>/escape");
        ++c.performed;
    }));
    c.watching.push_back(a.canceled.Subscribe([&c](const InputAction::Context&) { ++c.canceled; }));
}

TEST_F(InputTest, BackActionPerformsOnEscapeOnlyWhileEnabled) {
    auto asset = InputActionAsset::FromJson(kBackActions);
    ASSERT_EQ(asset->actionMaps().size(), 1u);
    EXPECT_TRUE(asset->controlSchemes().empty());
    InputActionMap* ui = asset->FindActionMap("UI", true);
    InputAction* back = ui->FindAction("Back", true);
    ASSERT_EQ(back->bindings().size(), 1u);
    EXPECT_EQ(back->bindings()[0].path, "<Keyboard>/escape");
    // The map and action name, and the action's id, both lead to the same object that the map's
    // own lookup returned.
    EXPECT_EQ(asset->FindAction("UI/Back"), back);
    EXPECT_EQ(asset->FindAction("2af45b9c-d203-4e40-a246-5ab6f92878be"), back);
    // Passing true turns a failed lookup into an exception.
    EXPECT_THROW(asset->FindActionMap("Player", true), std::out_of_range);
    Counts c;
    Watch(*back, c);

    // Press and release get a frame each, so the action sees both edges before the helper returns.
    auto press = [&](Key k) {
        Input::KeyEvent(k, true);
        Frame();
        Input::KeyEvent(k, false);
        Frame();
    };
    press(Key::Escape);
    EXPECT_EQ(c.performed, 0) << "fired before Enable";

    asset->Enable();
    EXPECT_TRUE(ui->enabled());
    // Space has no binding here, so being enabled is not enough to perform the action.
    press(Key::Space);
    EXPECT_EQ(c.performed, 0);
    press(Key::Escape);
    // One full press and release gives one callback of each kind.
    EXPECT_EQ(c.started, 1);
    EXPECT_EQ(c.performed, 1);
    EXPECT_EQ(c.canceled, 1);

    // Held down while being enabled: only a fresh press counts.
    asset->Disable();
    // The key goes down while the action is off and is still down when it is enabled. The extra
    // frame afterwards gives a wrong trigger the chance to show.
    Input::KeyEvent(Key::Escape, true);
    Frame();
    asset->Enable();
    Frame();
    EXPECT_EQ(c.performed, 1);
    // The old press has to end before a new one can count, which then takes the total from 1 to 2.
    Input::KeyEvent(Key::Escape, false);
    Frame();
    press(Key::Escape);
    EXPECT_EQ(c.performed, 2);

    asset->Disable();
    press(Key::Escape);
    EXPECT_EQ(c.performed, 2) << "fired after Disable";
}

TEST_F(InputTest, TwoAssetsFromOneDescriptionAreIndependent) {
    auto pauseMenu = InputActionAsset::FromJson(kBackActions);
    auto termsPopup = InputActionAsset::FromJson(kBackActions);
    Counts a, b;
    Watch(*pauseMenu->FindAction("Back"), a);
    Watch(*termsPopup->FindAction("Back"), b);
    pauseMenu->Enable();
    termsPopup->Enable();
    // Both assets carry the same names and ids. If enabling were tracked by those and not per
    // asset, this call would silence the pause menu as well.
    termsPopup->Disable();
    Input::KeyEvent(Key::Escape, true);
    Frame();
    EXPECT_EQ(a.performed, 1);
    EXPECT_EQ(b.performed, 0);
    // Disabling while held cancels.
    pauseMenu->Disable();
    // No frame has run since Disable, so the cancel callback comes from within that call.
    EXPECT_EQ(a.canceled, 1);
}

TEST(InputActionAsset, RejectsTextThatIsNoDescription) {
    // Broken syntax and valid JSON of the wrong shape throw the same type, so a caller has a
    // single exception to catch.
    EXPECT_THROW(InputActionAsset::FromJson("{ not json"), std::invalid_argument);
    EXPECT_THROW(InputActionAsset::FromJson("[1, 2]"), std::invalid_argument);
    EXPECT_THROW(InputActionAsset::FromJson(R"({"maps": 3})"), std::invalid_argument);
    // A number beyond range and deep nesting are the same error, not another kind of exception.
    EXPECT_THROW(InputActionAsset::FromJson(R"({"name": 1e400, "maps": []})"), std::invalid_argument);
    // Nesting this deep could exhaust the stack of a parser that recursed without a limit, so it
    // must be refused as bad input.
    EXPECT_THROW(InputActionAsset::FromJson("{\"maps\": " + std::string(100000, '[') + std::string(100000, ']') + "}"),
                 std::invalid_argument);
    // An object without maps is still a valid, empty description.
    EXPECT_EQ(InputActionAsset::FromJson("{}")->actionMaps().size(), 0u);
}

}  // namespace
