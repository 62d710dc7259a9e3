/*
 * Turns the argument list into an Options record in one pass from left to right, and works out how
 * many frames a headless run lasts. Parse writes each accepted value straight into the caller's
 * Options, so after a failure the options before the bad one are already set and only the error
 * text should be used. Numbers go through two strict converters that leave their output alone
 * unless the whole word is a number within the limits. When an option is repeated, the later value
 * wins.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace app {

namespace {

// strtoll skips leading blanks by itself, hence the test before it. The end pointer must reach the
// terminator, so "12px" and a lone "-" are refused, and errno catches values too large for long
// long, which strtoll would otherwise clamp.
bool WholeNumber(const std::string& v, long long min, long long max, long long& out) {
    if (v.empty() || std::isspace(static_cast<unsigned char>(v[0]))) return false;
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(v.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || n < min || n > max) return false;
    out = n;
    return true;
}

bool Number(const std::string& v, double min, double max, double& out) {
    if (v.empty() || std::isspace(static_cast<unsigned char>(v[0]))) return false;
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(v.c_str(), &end);
    // strtod also reads "nan" and "inf". A NaN compares false with both limits and would slip past
    // them, so isfinite has to reject it.
    if (errno != 0 || !end || *end != '\0' || !std::isfinite(d) || d < min || d > max) return false;
    out = d;
    return true;
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: eggfield [--headless] [--width W] [--height H] [--fullscreen] [--frames N] [--seconds S]\n"
           "                [--screenshot PATH] [--script FILE] [--scene game|demo] [--data-dir DIR] [--seed N]\n"
           "  --headless         run without a window, on a fixed step of 1/60 s\n"
           "  --width W          window width in pixels (540)\n"
           "  --height H         window height in pixels (960)\n"
           "  --fullscreen       fill the display\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop after S seconds\n"
           "  --screenshot PATH  write the last frame as PNG\n"
           "  --script FILE      replay timed input from FILE (see README)\n"
           "  --scene NAME       game (default), or demo: only the renderer's check scenery\n"
           "  --data-dir DIR     keep the save file and preferences in DIR\n"
           "  --seed N           seed the random generator\n";
}

bool CommandLine::Parse(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        // Moves the loop's own index on, so the value isn't read again as an option. It takes
        // whatever word follows: in "--script --headless" the second word becomes the file name.
        // The reference a still names the flag afterwards, which the messages rely on.
        auto next = [&]() {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        auto whole = [&](int& out, long long min, long long max) {
            if (!next()) return false;
            long long n = 0;
            if (!WholeNumber(value, min, max, n)) {
                error = a + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                        ", not \"" + value + "\"";
                return false;
            }
            // The cast can't lose anything as long as callers pass limits that fit an int; the
            // largest here is kMaxFrames, 16777216.
            out = static_cast<int>(n);
            return true;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument further along still fails the line and
            // main reports the error instead of answering the help request.
            o.help = true;
        } else if (a == "--frames") {
            if (!whole(o.frames, 0, kMaxFrames)) return false;
        } else if (a == "--width") {
            if (!whole(o.width, 16, 1 << 14)) return false;
        } else if (a == "--height") {
            if (!whole(o.height, 16, 1 << 14)) return false;
        } else if (a == "--seconds") {
            if (!next()) return false;
            if (!Number(value, 0, kMaxSeconds, o.seconds)) {
                error = "--seconds needs a number of seconds from 0 to " + std::to_string(static_cast<long long>(kMaxSeconds)) +
                        ", not \"" + value + "\"";
                return false;
            }
        } else if (a == "--seed") {
            if (!next()) return false;
            long long n = 0;
            if (!WholeNumber(value, 0, 4294967295LL, n)) {
                error = "--seed needs a whole number from 0 to 4294967295, not \"" + value + "\"";
                return false;
            }
            // The separate flag tells "--seed 0" from no seed at all, as 0 is also the default of
            // seed.
            o.seeded = true;
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--screenshot") {
            if (!next()) return false;
            std::error_code ec;
            // The error_code overloads report failures without throwing. A path that doesn't exist
            // yet is accepted, since the file is still to be written.
            if (value.empty() || std::filesystem::is_directory(value, ec)) {
                error = "--screenshot needs the path of a PNG file to write, not \"" + value + "\"";
                return false;
            }
            o.screenshot = value;
        } else if (a == "--script") {
            if (!next()) return false;
            std::error_code ec;
            if (!std::filesystem::is_regular_file(value, ec)) {
                error = "--script needs an input script file, and \"" + value + "\" is " +
                        (std::filesystem::exists(value, ec) ? "not a file" : "not there");
                return false;
            }
            o.script = value;
        } else if (a == "--scene") {
            if (!next()) return false;
            if (value != "game" && value != "demo") {
                error = "--scene is game or demo, not \"" + value + "\"";
                return false;
            }
            o.scene = value;
        } else if (a == "--data-dir") {
            if (!next()) return false;
            std::error_code ec;
            // A folder that doesn't exist yet passes; only an existing path that isn't a folder is
            // refused.
            if (value.empty() || (std::filesystem::exists(value, ec) && !std::filesystem::is_directory(value, ec))) {
                error = "--data-dir needs a folder, and \"" + value + "\" is not one";
                return false;
            }
            o.dataDir = value;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

int CommandLine::HeadlessFrameLimit(const Options& o) {
    // Negative means not given, and seconds win over frames when both are set. For example, 2.5 s
    // gives 150 frames and 0.01 s rounds from 0.6 to 1. The limit Parse puts on seconds keeps the
    // product at 16777216 or less, which fits an int.
    if (o.seconds >= 0) return static_cast<int>(std::llround(o.seconds * 60.0));
    if (o.frames >= 0) return o.frames;
    return o.script.empty() ? 600 : -1;  // ten seconds of play
}

}  // namespace app
