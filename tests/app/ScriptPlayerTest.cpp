/*
 * Checks the script player in two stages: turning text into timed commands, and playing those
 * commands into the input layer. The parse tests read the command list or the error message. The
 * playing tests share a fixture that moves a clock by 1/60 s, lets the player act at that time and
 * then steps the engine, so the input read after a frame is what the script caused in it. Named
 * targets go through a replaceable resolver instead of a real scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/ScriptPlayer.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {

// Commands come out sorted by time, not in text order: the screenshot is written first but is due
// at 2.5 s, so it lands at index 4. Its line stays 3, because the comment and the blank line are
// counted too.
TEST(ScriptPlayer, ParsesEveryCommandInTimeOrder) {
    app::ScriptPlayer p;
    std::string error;
    ASSERT_TRUE(p.Parse("# a comment\n\n2.5 screenshot shots/one.png\n0.5 tap 10 20\n1 tap-object Start Button\n"
                        "1.5 drag 1 2 3 4 0.25\n2 key escape\n3 quit\n",
                        error))
        << error;
    const auto& c = p.commands();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].kind, app::ScriptPlayer::Kind::Tap);
    EXPECT_EQ(c[0].from, Vector2(10, 20));
    // tap-object takes the rest of the line as the name, spaces included.
    EXPECT_EQ(c[1].text, "Start Button");
    EXPECT_EQ(c[2].to, Vector2(3, 4));
    EXPECT_DOUBLE_EQ(c[2].duration, 0.25);
    EXPECT_EQ(c[3].text, "escape");
    EXPECT_EQ(c[4].text, "shots/one.png");
    EXPECT_EQ(c[4].line, 3);
    EXPECT_EQ(c[5].kind, app::ScriptPlayer::Kind::Quit);
}

TEST(ScriptPlayer, ReportsTheLineOfAMistake) {
    const std::vector<std::pair<const char*, const char*>> bad = {
        {"tap 1 2", "line 1: expected a time"},
        {"0.1 tap 1", "line 1: tap needs x and y"},
        {"0.1 tap 1e300 2", "line 1: tap needs x and y"},  // no float holds it
        {"0.1 drag 1 2 3 -1e39 0.5", "line 1: drag needs"},
        {"\n0.1 hop", "line 2: unknown command 'hop'"},
        {"0.1 key hyperspace", "line 1: unknown key 'hyperspace'"},
        {"0.1 drag 1 2 3 4", "line 1: drag needs"},
        {"-1 quit", "line 1: expected a time"},
        {"0.1 quit now", "line 1: unexpected words"},
        {"0.1 screenshot", "line 1: screenshot needs a path"},
        {"0.1 wait", "line 1: wait needs an object name"},
        {"0.1 type", "line 1: type needs the text"},
    };
    for (const auto& [text, message] : bad) {
        app::ScriptPlayer p;
        std::string error;
        EXPECT_FALSE(p.Parse(text, error)) << text;
        // rfind with position 0 can match only at the start, so the error must open with this
        // text; what follows it is left free.
        EXPECT_EQ(error.rfind(message, 0), 0u) << text << " -> " << error;
    }
}

class ScriptInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Input is static state that outlives the fixture, so it is cleared both before and after
        // a test to keep touches and keys out of the next one.
        Input::Reset();
        engine.AddSystem<InputSystem>();
    }
    void TearDown() override { Input::Reset(); }
    // One frame as the program runs it: the script first, then the frame.
    void Frame() {
        now += 1.0 / 60;
        // 960 is the screen height that turns script y, counted from the top, into engine y: 900
        // becomes 960 - 900 = 60.
        player.Advance(now, 960, resolve);
        engine.Step(1.0 / 60);
    }
    Engine engine;
    app::ScriptPlayer player;
    double now = 0;
    app::ScriptPlayer::TargetResolver resolve = [](const std::string& name, Vector2& p) {
        if (name != "Egg") return false;
        p = Vector2(7, 9);
        return true;
    };
};

// A scripted drag: began, moved and ended each show for one frame, in script coordinates
// turned to the engine's lower-left screen points.
TEST_F(ScriptInputTest, DragGivesBeganMovedEnded) {
    std::string error;
    ASSERT_TRUE(player.Parse("0.05 drag 100 900 300 860 0.1\n", error)) << error;
    std::vector<TouchPhase> phases;
    std::vector<Vector2> positions;
    // 20 frames last a third of a second, and the drag is over at 0.05 + 0.1 = 0.15 s.
    for (int i = 0; i < 20; ++i) {
        Frame();
        const auto& t = Input::primaryTouch();
        if (t.phase != TouchPhase::None) {
            phases.push_back(t.phase);
            positions.push_back(t.position);
        }
    }
    ASSERT_GE(phases.size(), 4u);
    EXPECT_EQ(phases.front(), TouchPhase::Began);
    EXPECT_EQ(positions.front(), Vector2(100, 60));
    EXPECT_EQ(phases.back(), TouchPhase::Ended);
    EXPECT_EQ(positions.back(), Vector2(300, 100));
    for (std::size_t i = 1; i + 1 < phases.size(); ++i) EXPECT_EQ(phases[i], TouchPhase::Moved) << i;
    EXPECT_TRUE(player.finished());
}

TEST_F(ScriptInputTest, TapsKeysAndNamedTargets) {
    std::string error;
    ASSERT_TRUE(player.Parse("0 tap-object Egg\n0.2 tap-object Nobody\n0.3 key escape\n0.5 screenshot a.png\n0.6 quit\n", error));
    Frame();
    EXPECT_EQ(Input::primaryTouch().phase, TouchPhase::Began);
    // The resolver's point is already in engine coordinates, so it is not turned over: y stays 9.
    EXPECT_EQ(Input::primaryTouch().position, Vector2(7, 9));
    Frame();
    EXPECT_EQ(Input::primaryTouch().phase, TouchPhase::Ended);
    bool escape = false, shot = false;
    // Runs past the quit at 0.6 s, so all the commands have come due.
    while (now < 0.7) {
        Frame();
        escape = escape || Input::GetKeyDown(Key::Escape);
        const auto due = player.TakeScreenshotsDue();
        if (!due.empty()) {
            EXPECT_EQ(due, std::vector<std::string>{"a.png"});
            EXPECT_GE(now, 0.5);
            shot = true;
        }
        EXPECT_EQ(Input::primaryTouch().phase == TouchPhase::Began, false) << "an unknown name taps nothing";
    }
    EXPECT_TRUE(escape);
    EXPECT_TRUE(shot);
    EXPECT_TRUE(player.quitRequested());
}

// A wait holds the script's clock until its object shows: the commands after it keep their
// distance to the wait, not to the start. Typed text reaches the input layer for one frame.
TEST_F(ScriptInputTest, WaitHoldsTheLaterCommandsAndTypeTypes) {
    bool eggShown = false;
    // eggShown is captured by reference, so setting it later changes the answer without a new
    // resolver.
    resolve = [&eggShown](const std::string& name, Vector2& p) {
        p = Vector2(7, 9);
        return name == "Egg" && eggShown;
    };
    std::string error;
    ASSERT_TRUE(player.Parse("0.1 wait Egg\n0.3 type RESET\n0.5 quit\n", error)) << error;
    // One second is well past the script's own quit time of 0.5 s, so it must be the wait that
    // holds it back.
    while (now < 1.0) {
        Frame();
        EXPECT_TRUE(Input::typedText().empty()) << "nothing typed before the egg shows";
    }
    eggShown = true;
    const double shown = now;
    std::string typed;
    // The 3 s cap ends the loop if the quit does not come.
    while (!player.quitRequested() && now < 3.0) {
        Frame();
        if (!Input::typedText().empty()) {
            EXPECT_NEAR(now - shown, 0.2, 0.02) << "0.2 s after the wait ended";
            // Text is gathered over the frames, so if it showed for two of them the result would
            // be RESETRESET.
            typed += Input::typedText();
        }
    }
    EXPECT_EQ(typed, "RESET");
    // Quit is written 0.5 - 0.1 = 0.4 s after the wait; the margin is a little over one frame of
    // 1/60 s.
    EXPECT_NEAR(now - shown, 0.4, 0.02);
}

}  // namespace
