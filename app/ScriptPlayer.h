#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"

namespace app {

// Timed input for the program, one command a line, times in seconds since start (see README):
//   0.5 tap 270 480
//   1.0 tap-object StartButton
//   1.5 drag 100 700 400 700 0.4
//   2.0 key escape
//   2.5 screenshot shots/menu.png
//   2.6 wait StartButton
//   2.7 type RESET
//   3.0 quit
// Script coordinates are window pixels from the top-left corner, as in a screenshot.
class ScriptPlayer {
public:
    enum class Kind { Tap, TapObject, Drag, Key, Type, Wait, Screenshot, Quit };
    struct Command {
        double time = 0;
        Kind kind = Kind::Tap;
        engine::Vector2 from{0.0f}, to{0.0f};
        double duration = 0;
        std::string text;  // object name, key name, typed text or path
        int line = 0;
    };
    // The screen point (pixels from the lower left) of a named object; false when not found.
    using TargetResolver = std::function<bool(const std::string& name, engine::Vector2& screenPoint)>;

    // False with the line and reason in `error`.
    bool Parse(std::string_view text, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);

    // Before the frame that reaches `now`: feeds the input of every command due by then.
    // `screenHeight` turns script coordinates into the engine's lower-left screen points. A wait
    // whose object is not on screen yet holds the script's clock (and every later command) until
    // it is, at most kWaitLimit seconds.
    void Advance(double now, int screenHeight, const TargetResolver& resolve);
    // Screenshots due in the frame just advanced to; each is returned once.
    std::vector<std::string> TakeScreenshotsDue();
    static constexpr double kWaitLimit = 30.0;
    bool quitRequested() const { return quit_; }
    // Every command has been played (drags included).
    bool finished() const { return next_ >= commands_.size() && drags_.empty(); }
    const std::vector<Command>& commands() const { return commands_; }

private:
    struct ActiveDrag {
        Command command;
        engine::Vector2 from, to;
    };
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    std::vector<ActiveDrag> drags_;
    std::vector<std::string> screenshots_;
    bool quit_ = false;
    double held_ = 0;        // seconds the script's clock has stood still in waits
    double waitSince_ = -1;  // when the wait in progress began, program seconds
};

}  // namespace app
