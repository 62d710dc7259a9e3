/*
 * Reads a script into a list of commands sorted by time, then plays it into the engine's input
 * layer frame by frame. Advance takes each command once it is due, with next_ marking the first
 * one not yet played. Due times are compared with the script's clock, which is program time less
 * held_, the time spent standing in waits. Taps and keys are sent at once, while drags stay in
 * drags_ and move on with each call. Screenshots and quit are only noted, for the caller to
 * collect after Advance.
 */
#include "app/ScriptPlayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/input/Key.h"

namespace app {

namespace {

// The carriage return counts as blank because LoadFile reads in binary mode, where lines ending in
// CR LF keep it.
std::string Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// Takes a whole word before converting it, so "1.5s" fails instead of leaving "s" behind for the
// next read. Infinity, NaN and overflowing values fail too.
bool ReadNumber(std::istringstream& in, double& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// A screen coordinate: a number that a float holds (1e300 would become infinity).
bool ReadCoordinate(std::istringstream& in, double& out) {
    return ReadNumber(in, out) && std::fabs(out) <= FLT_MAX;
}

}  // namespace

bool ScriptPlayer::LoadFile(const std::string& path, std::string& error) {
    // A folder opens as an empty stream; it must not pass for an empty script.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + " is not a file";
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream ss;
    // An empty file sets the fail bit on ss, but str() still gives an empty text, which Parse
    // accepts as a script without commands.
    ss << f.rdbuf();
    return Parse(ss.str(), error);
}

bool ScriptPlayer::Parse(std::string_view text, std::string& error) {
    commands_.clear();
    next_ = 0;
    int lineNo = 0;
    std::size_t pos = 0;
    // A last line without a newline sets pos to size + 1, which ends the loop. In "a\nb" (size 3)
    // pos goes 0, 2, 4. A text that ends in a newline gives one more, empty line, which is
    // skipped.
    while (pos <= text.size()) {
        const auto eol = text.find('\n', pos);
        const std::string line = Trim(text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos));
        pos = eol == std::string_view::npos ? text.size() + 1 : eol + 1;
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        std::istringstream in(line);
        Command c;
        c.line = lineNo;
        std::string verb;
        if (!ReadNumber(in, c.time) || c.time < 0) return fail("expected a time in seconds first");
        if (!(in >> verb)) return fail("expected a command after the time");
        // Takes everything up to the end of the line, so object names, paths and typed text may
        // contain spaces.
        auto rest = [&] {
            std::string r;
            std::getline(in, r);
            return Trim(r);
        };
        double x1, y1, x2, y2;
        if (verb == "tap") {
            if (!ReadCoordinate(in, x1) || !ReadCoordinate(in, y1)) return fail("tap needs x and y");
            c.kind = Kind::Tap;
            c.from = engine::Vector2(static_cast<float>(x1), static_cast<float>(y1));
        } else if (verb == "tap-object") {
            c.kind = Kind::TapObject;
            c.text = rest();
            if (c.text.empty()) return fail("tap-object needs an object name");
        } else if (verb == "drag") {
            if (!ReadCoordinate(in, x1) || !ReadCoordinate(in, y1) || !ReadCoordinate(in, x2) || !ReadCoordinate(in, y2) ||
                !ReadNumber(in, c.duration) || c.duration < 0)
                return fail("drag needs x1 y1 x2 y2 and a duration in seconds");
            c.kind = Kind::Drag;
            c.from = engine::Vector2(static_cast<float>(x1), static_cast<float>(y1));
            c.to = engine::Vector2(static_cast<float>(x2), static_cast<float>(y2));
        } else if (verb == "key") {
            c.kind = Kind::Key;
            c.text = rest();
            // Checked while loading, so a misspelt key stops the script before it starts; Advance
            // looks the name up again when it plays the command.
            if (engine::KeyFromName(c.text) == engine::Key::None) return fail("unknown key '" + c.text + "'");
        } else if (verb == "type") {
            c.kind = Kind::Type;
            c.text = rest();
            if (c.text.empty()) return fail("type needs the text to type");
        } else if (verb == "wait") {
            c.kind = Kind::Wait;
            c.text = rest();
            if (c.text.empty()) return fail("wait needs an object name");
        } else if (verb == "screenshot") {
            c.kind = Kind::Screenshot;
            c.text = rest();
            if (c.text.empty()) return fail("screenshot needs a path");
        } else if (verb == "quit") {
            c.kind = Kind::Quit;
        } else {
            return fail("unknown command '" + verb + "'");
        }
        const bool takesRest = c.kind == Kind::TapObject || c.kind == Kind::Key || c.kind == Kind::Type ||
                               c.kind == Kind::Wait || c.kind == Kind::Screenshot;
        // The commands that take text have already used up the line. For the others leftover words
        // are an error, so "tap 10 20 30" is refused rather than played as a tap at 10, 20.
        if (!takesRest && !rest().empty())
            return fail("unexpected words after the command");
        commands_.push_back(std::move(c));
    }
    // Lines may stand in any order in the script. The sort must be stable so that commands with
    // the same time play in the order they were written.
    std::stable_sort(commands_.begin(), commands_.end(), [](const Command& a, const Command& b) { return a.time < b.time; });
    return true;
}

void ScriptPlayer::Advance(double now, int screenHeight, const TargetResolver& resolve) {
    const float h = static_cast<float>(screenHeight);
    // With a height of 960, a script y of 700 becomes 260.
    auto toScreen = [h](const engine::Vector2& p) { return engine::Vector2(p.x, h - p.y); };
    auto tapAt = [](const engine::Vector2& p) {
        engine::Input::MouseMove(p);
        engine::Input::MouseButton(0, true, p);
        engine::Input::MouseButton(0, false, p);  // the input layer shows the release a frame later
    };
    while (next_ < commands_.size() && commands_[next_].time <= now - held_) {
        const Command& c = commands_[next_];
        if (c.kind == Kind::Wait) {
            engine::Vector2 p;
            if (!(resolve && resolve(c.text, p))) {
                // The limit is measured in program time, because the script's clock doesn't move
                // during a wait. Going back to -1 afterwards lets the next wait start its own
                // count.
                if (waitSince_ < 0) waitSince_ = now;
                if (now - waitSince_ < kWaitLimit) {
                    // Assigned, not added: now - c.time already contains the holds of earlier
                    // waits. If a wait at 2.6 is still unmet at 5.0, held_ is 2.4 and the clock
                    // reads 2.6 again, so a command at 2.7 comes about 0.1 s after the wait ends.
                    held_ = now - c.time;  // the script's clock stands at the wait
                    break;
                }
                std::fprintf(stderr, "eggfield: script line %d: gave up waiting for \"%s\"\n", c.line, c.text.c_str());
            }
            waitSince_ = -1;
            ++next_;
            continue;
        }
        ++next_;
        switch (c.kind) {
            case Kind::Tap:
                tapAt(toScreen(c.from));
                break;
            case Kind::TapObject: {
                engine::Vector2 p;
                if (resolve && resolve(c.text, p)) {
                    // The resolver already answers in lower-left screen points, so this point must
                    // not be flipped again.
                    tapAt(p);
                } else {
                    std::fprintf(stderr, "eggfield: script line %d: no object named \"%s\" on screen\n", c.line, c.text.c_str());
                }
                break;
            }
            case Kind::Drag: {
                const engine::Vector2 a = toScreen(c.from);
                engine::Input::MouseMove(a);
                engine::Input::MouseButton(0, true, a);
                // The loop below runs in this same call, so a drag with duration 0 is pressed,
                // moved and released within one Advance.
                drags_.push_back(ActiveDrag{c, a, toScreen(c.to)});
                break;
            }
            case Kind::Key: {
                const engine::Key k = engine::KeyFromName(c.text);
                engine::Input::KeyEvent(k, true);
                engine::Input::KeyEvent(k, false);
                break;
            }
            case Kind::Type:
                engine::Input::TextInput(c.text);
                break;
            case Kind::Wait:
                break;
            case Kind::Screenshot:
                screenshots_.push_back(c.text);
                break;
            case Kind::Quit:
                // Only raises a flag: other commands due in this call still play, and main still
                // steps and draws this frame before it ends.
                quit_ = true;
                break;
        }
    }
    // Drags move on with the frames and let go at their end point.
    for (auto it = drags_.begin(); it != drags_.end();) {
        // Progress follows the script's clock, so a wait also freezes a drag under way. A drag
        // from x 100 to 400 that starts at 1.5 and lasts 0.4 s is halfway at 1.7, at x 250. A late
        // frame gives t above 1, which the clamp turns into the exact end point.
        const double t = it->command.duration > 0 ? (now - held_ - it->command.time) / it->command.duration : 1.0;
        const float k = static_cast<float>(std::clamp(t, 0.0, 1.0));
        const engine::Vector2 p = it->from + (it->to - it->from) * k;
        engine::Input::MouseMove(p);
        if (t >= 1.0) {
            engine::Input::MouseButton(0, false, it->to);
            it = drags_.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<std::string> ScriptPlayer::TakeScreenshotsDue() {
    std::vector<std::string> out;
    // Swapping with an empty list hands the paths over and clears the member in one step, so no
    // screenshot is taken twice.
    out.swap(screenshots_);
    return out;
}

}  // namespace app
