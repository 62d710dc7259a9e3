/*
 * Checks the input wrapper that turns the escape key into the Back action: its built-in
 * description, its enabling, its receivers and its independence from other wrappers. The Keys
 * helper feeds key events and steps a bare engine, whose input system raises the actions. A
 * wrapper has to be enabled before a press reaches subscribers or receivers.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "game/ui/AndroidInput.h"

using namespace game;

namespace {

// Counts every phase a receiver hears.
struct Receiver : AndroidInput::IUIActions {
    int calls = 0;
    // Started, performed and canceled all arrive here, so one full press and release adds three.
    void OnBack(const AndroidInput::CallbackContext&) override { ++calls; }
};

// A bare engine whose input system raises the actions each frame.
struct Keys {
    // The key state is static and outlives the engine, so it is reset here and in the destructor
    // to keep a held key from reaching another test.
    Keys() {
        engine::Input::Reset();
        engine.AddSystem<engine::InputSystem>();
        engine.LoadScene([](engine::Scene&) {});
    }
    ~Keys() { engine::Input::Reset(); }
    // One press and release of the escape key, over two frames.
    void PressBack() {
        // Press and release get a frame each, so the input system sees the key down before it sees
        // it up.
        engine::Input::KeyEvent(engine::Key::Escape, true);
        engine.Step(1.0 / 60);
        engine::Input::KeyEvent(engine::Key::Escape, false);
        engine.Step(1.0 / 60);
    }
    engine::Engine engine;
};

TEST(BackActionTest, ShippedDescriptionHasOneMapOneActionOnEscape) {
    AndroidInput input;
    const auto& maps = input.asset().actionMaps();
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0]->name(), "UI");
    // The ids are compared as fixed text: they come from the description and are not generated on
    // loading.
    EXPECT_EQ(maps[0]->id(), "605ed36d-293c-4cab-a8cb-5971b1005963");
    ASSERT_EQ(input.GetEnumerator().size(), 1u);
    const engine::InputAction& back = input.UI().Back();
    EXPECT_EQ(back.name(), "Back");
    EXPECT_EQ(back.type(), engine::InputActionType::Button);
    EXPECT_EQ(back.id(), "2af45b9c-d203-4e40-a246-5ab6f92878be");
    const auto bindings = input.bindings();
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0].path, "<Keyboard>/escape");
    EXPECT_EQ(bindings[0].action, "Back");
    EXPECT_TRUE(input.controlSchemes().empty());
    EXPECT_TRUE(input.Contains(&back));
    // The path is map name, slash, action name, and the lookup returns the very same object, not a
    // copy.
    EXPECT_EQ(input.FindAction("UI/Back"), &back);
    EXPECT_FALSE(input.UI().enabled()) << "a wrapper starts disabled";
}

TEST(BackActionTest, DescriptionWithoutTheMapOrActionFails) {
    // The first description has no map, the second has the map but no Back action. Both fail in
    // the constructor, so no wrapper exists without its action.
    EXPECT_THROW(AndroidInput(R"({"name": "AndroidInput", "maps": [], "controlSchemes": []})"), std::out_of_range);
    EXPECT_THROW(AndroidInput(R"({"maps": [{"name": "UI", "actions": [{"name": "Submit"}]}]})"), std::out_of_range);
}

TEST(BackActionTest, FiresOnlyWhileEnabled) {
    Keys keys;
    AndroidInput input;
    int performed = 0;
    // Listens to the performed phase alone, so a full press counts one, not three. The
    // subscription is made before Enable and keeps working after it.
    auto backs = input.UI().Back().performed.Subscribe([&](const AndroidInput::CallbackContext&) { ++performed; });
    keys.PressBack();
    EXPECT_EQ(performed, 0) << "not before Enable";
    input.Enable();
    keys.PressBack();
    EXPECT_EQ(performed, 1);
    input.Disable();
    keys.PressBack();
    EXPECT_EQ(performed, 1) << "not after Disable";
}

TEST(BackActionTest, ReceiversRegisterOnceAndSetCallbacksLeavesOne) {
    Keys keys;
    AndroidInput input;
    input.Enable();
    Receiver a, b;
    input.UI().AddCallbacks(&a);
    // Adding the same receiver again has no effect; otherwise the press below would give six
    // calls.
    input.UI().AddCallbacks(&a);
    keys.PressBack();
    EXPECT_EQ(a.calls, 3) << "started, performed and canceled, once each";
    // Replaces the registered receivers: the next press leaves a at 3 and gives b its own three.
    input.UI().SetCallbacks(&b);
    keys.PressBack();
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(b.calls, 3);
    input.UI().RemoveCallbacks(&a);  // not registered: nothing happens
    input.UI().SetCallbacks(nullptr);
    keys.PressBack();
    EXPECT_EQ(b.calls, 3) << "an absent receiver leaves none";
}

TEST(BackActionTest, TwoWrappersHoldSeparateAssets) {
    Keys keys;
    AndroidInput pauseMenu, terms;
    pauseMenu.Enable();
    terms.Enable();
    int pauseCount = 0, termsCount = 0;
    auto pauseBacks = pauseMenu.UI().Back().performed.Subscribe([&](const AndroidInput::CallbackContext&) { ++pauseCount; });
    auto termsBacks = terms.UI().Back().performed.Subscribe([&](const AndroidInput::CallbackContext&) { ++termsCount; });
    // If the two wrappers shared one asset, this would silence the other as well.
    pauseMenu.Disable();
    keys.PressBack();
    EXPECT_EQ(pauseCount, 0);
    EXPECT_EQ(termsCount, 1);
}

}  // namespace
