#pragma once
#include <string>
#include <vector>

namespace app {

// The program's options, as given on its command line.
struct Options {
    bool headless = false;
    int frames = -1;
    double seconds = -1;
    std::string dataDir;
    bool seeded = false;
    unsigned seed = 0;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::string screenshot;
    std::string script;
    std::string scene = "game";
    bool help = false;
};

// Reads the arguments (without the program name). Every value is checked: a value that is not
// what its flag takes fails the whole line, with a message naming the flag and what it takes.
class CommandLine {
public:
    static constexpr int kMaxFrames = 1 << 24;           // about three days at 60 frames a second
    static constexpr double kMaxSeconds = kMaxFrames / 60.0;

    static bool Parse(const std::vector<std::string>& args, Options& out, std::string& error);
    static const char* Usage();

    // Frames a headless run of these options lasts; -1: until the script ends or the game quits.
    static int HeadlessFrameLimit(const Options& o);
};

}  // namespace app
