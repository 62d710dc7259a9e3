// eggfield: the game's program. It opens a portrait window and plays at the display's rate;
// without a window (--headless) it runs the scene on a fixed step with the null renderer.
#include <malloc.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/ScriptPlayer.h"
#include "app/ScriptTargets.h"
#include "app/SdlEventPump.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Graphics.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/storage/DataFolder.h"
#include "game/scene/DemoScenery.h"
#include "game/scene/GameScene.h"
#include "game/scene/GameSystems.h"
#include "sdk/desktopui/DesktopPresenters.h"

namespace {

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
};

void Usage() {
    std::printf(
        "usage: eggfield [--headless] [--width W] [--height H] [--fullscreen] [--frames N] [--seconds S]\n"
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
        "  --seed N           seed the random generator\n");
}

bool ParseInt(const char* v, int& out, int min) {
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    if (!end || *end != '\0' || n < min || n > 1 << 20) return false;
    out = static_cast<int>(n);
    return true;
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
        auto intFlag = [&](const char* flag, int& out, int min) {
            const char* v = next(flag);
            if (!v) return false;
            if (!ParseInt(v, out, min)) {
                std::fprintf(stderr, "eggfield: %s needs a whole number of at least %d\n", flag, min);
                return false;
            }
            return true;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!intFlag("--frames", o.frames, 0)) return false;
        } else if (a == "--seconds") {
            const char* v = next("--seconds");
            if (!v) return false;
            o.seconds = std::atof(v);
        } else if (a == "--width") {
            if (!intFlag("--width", o.width, 16)) return false;
        } else if (a == "--height") {
            if (!intFlag("--height", o.height, 16)) return false;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--screenshot") {
            const char* v = next("--screenshot");
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--script") {
            const char* v = next("--script");
            if (!v) return false;
            o.script = v;
        } else if (a == "--scene") {
            const char* v = next("--scene");
            if (!v) return false;
            o.scene = v;
            if (o.scene != "game" && o.scene != "demo") {
                std::fprintf(stderr, "eggfield: unknown scene %s\n", v);
                return false;
            }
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

// The frame just drawn (before it is presented), as a PNG file.
bool WriteScreenshot(const std::string& path) {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    std::vector<std::uint8_t> rgba;
    if (!engine::Graphics::backend().ReadPixels(nullptr, 0, 0, w, h, rgba) || !engine::PngWriter::WriteFile(path, w, h, rgba)) {
        std::fprintf(stderr, "eggfield: could not write the screenshot %s\n", path.c_str());
        return false;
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

    app::ScriptPlayer script;
    if (!options.script.empty()) {
        std::string error;
        if (!script.LoadFile(options.script, error)) {
            std::fprintf(stderr, "eggfield: script %s: %s\n", options.script.c_str(), error.c_str());
            return 2;
        }
    }

    engine::Window window;
    std::unique_ptr<app::SdlEventPump> events;
    if (!options.headless) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "eggfield: SDL: %s\n", SDL_GetError());
            return 1;
        }
        engine::WindowOptions wo;
        wo.width = options.width;
        wo.height = options.height;
        wo.fullscreen = options.fullscreen;
        wo.vsync = engine::Application::vSyncCount() > 0;
        std::string error;
        if (!window.Open(wo, error)) {
            std::fprintf(stderr, "eggfield: %s (try --headless)\n", error.c_str());
            SDL_Quit();
            return 1;
        }
        auto gl = std::make_unique<engine::GLRenderBackend>();
        if (!gl->ok()) {
            std::fprintf(stderr, "eggfield: renderer: %s\n", gl->error().c_str());
            return 1;
        }
        engine::Graphics::SetBackend(std::move(gl));
        int w = 0, h = 0;
        window.DrawableSize(w, h);
        engine::Screen::SetSize(w, h);
        engine::Screen::SetFullScreenFlag(options.fullscreen);
        events = std::make_unique<app::SdlEventPump>(window);
    } else {
        engine::Screen::SetSize(options.width, options.height);
    }

    int exitCode = 0;
    {
        engine::Engine engine;
        engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
        game::GameSystemsOptions systems;
        systems.nullAudio = options.headless;
        game::AddGameSystems(engine, systems);
        // The consent dialog and the interstitial card of the desktop service stand-ins.
        sdk::DesktopPresenters::Install();
        engine.LoadScene(options.scene == "demo" ? game::DemoScenery::Build : game::BuildGameScene);

        const double fixedStep = 1.0 / 60.0;
        int frameLimit = options.frames;
        if (options.seconds >= 0 && options.headless) frameLimit = static_cast<int>(options.seconds / fixedStep + 0.5);
        if (options.headless && frameLimit < 0 && options.script.empty()) frameLimit = 600;  // ten seconds of play

        auto resolve = [&engine](const std::string& name, engine::Vector2& p) { return app::ResolveScriptTarget(engine.scene(), name, p); };
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        double now = 0.0;  // seconds since start, as the script counts them
        int vsyncWanted = engine::Application::vSyncCount();
        for (int frame = 0;; ++frame) {
            double dt = fixedStep;
            if (!options.headless) {
                const auto t = Clock::now();
                dt = std::chrono::duration<double>(t - last).count();
                last = t;
                if (frame == 0) dt = fixedStep;
                events->Poll();
                if (engine::Application::vSyncCount() != vsyncWanted) {
                    vsyncWanted = engine::Application::vSyncCount();
                    window.SetVSync(vsyncWanted > 0);
                }
            }
            now += dt;
            bool lastFrame = engine.quitRequested() || (events && events->quitRequested());
            if (frameLimit >= 0 && frame + 1 >= frameLimit) lastFrame = true;
            if (!options.headless && options.seconds >= 0 && now >= options.seconds) lastFrame = true;
            if (!options.script.empty()) {
                script.Advance(now, engine::Screen::height(), resolve);
                if (script.quitRequested()) lastFrame = true;
                if (options.headless && frameLimit < 0 && script.finished()) lastFrame = true;
            }

            engine.Step(dt);

            for (const auto& path : script.TakeScreenshotsDue())
                if (!WriteScreenshot(path)) exitCode = 1;
            if (lastFrame && !options.screenshot.empty() && !WriteScreenshot(options.screenshot)) exitCode = 1;
            if (!options.headless) {
                window.SwapBuffers();
                // Without a working swap interval (offscreen, some drivers) hold the frame rate
                // ourselves: the target rate, else the display's, else 60.
                if (!window.vsyncActive() || engine::Application::vSyncCount() == 0) {
                    int target = engine::Application::targetFrameRate();
                    if (target <= 0) target = static_cast<int>(window.RefreshRate() + 0.5f);
                    if (target <= 0) target = 60;
                    const auto due = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
                    if (Clock::now() < due) std::this_thread::sleep_until(due);
                }
            }
            if (lastFrame) break;
        }
    }
    engine::Graphics::ResetBackend();
    window.Close();
    if (!options.headless) SDL_Quit();
    return exitCode;
}
