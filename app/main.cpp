// eggfield: the game's program. Without a window (--headless) it runs the scene on a fixed step.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"
#include "game/scene/GameScene.h"

namespace {

struct Options {
    bool headless = false;
    int frames = -1;
    double seconds = -1;
    std::string dataDir;
    bool seeded = false;
    unsigned seed = 0;
};

void Usage() {
    std::printf(
        "usage: eggfield [--headless] [--frames N] [--seconds S] [--data-dir DIR] [--seed N]\n"
        "  --headless      run without a window, on a fixed step of 1/60 s\n"
        "  --frames N      stop after N frames\n"
        "  --seconds S     stop after S seconds of game time\n"
        "  --data-dir DIR  keep the save file and preferences in DIR\n"
        "  --seed N        seed the random generator\n");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "eggfield: %s needs a value\n", flag);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const char* v = next("--frames");
            if (!v) return false;
            o.frames = std::atoi(v);
        } else if (a == "--seconds") {
            const char* v = next("--seconds");
            if (!v) return false;
            o.seconds = std::atof(v);
        } else if (a == "--data-dir") {
            const char* v = next("--data-dir");
            if (!v) return false;
            o.dataDir = v;
        } else if (a == "--seed") {
            const char* v = next("--seed");
            if (!v) return false;
            o.seeded = true;
            o.seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "eggfield: unknown option %s\n", a.c_str());
            Usage();
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Software GL spends much of a frame in mmap/munmap with glibc's default thresholds.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);

    Options options;
    if (!Parse(argc, argv, options)) return 2;
    if (!options.dataDir.empty()) engine::DataFolder::SetPath(options.dataDir);
    if (options.seeded) engine::Random::InitState(options.seed);

    engine::Engine engine;
    engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
    engine.LoadScene(game::BuildGameScene);

    const double step = 1.0 / 60.0;
    int frames = options.frames;
    if (options.seconds >= 0) frames = static_cast<int>(options.seconds / step + 0.5);
    if (frames < 0) frames = 600;  // no window yet: ten seconds of play, then exit
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Step(step);
    return 0;
}
