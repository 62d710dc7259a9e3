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

#include "app/CommandLine.h"
#include "app/ScriptPlayer.h"
#include "app/ScriptTargets.h"
#include "app/SdlEventPump.h"
#include "engine/audio/SdlAudioOutput.h"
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
#include "engine/text/FontCatalog.h"
#include "game/scene/DemoScenery.h"
#include "game/scene/GameScene.h"
#include "game/scene/GameSystems.h"
#include "sdk/desktopui/DesktopPresenters.h"

namespace {

// Sanitizer builds tear everything down, so that their leak check still sees the whole program.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kQuickEnd = false;
#else
constexpr bool kQuickEnd = true;
#endif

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
    // Software GL spends much of a frame in mmap/munmap with glibc's default thresholds. Without
    // these two the peak over a run's start at 1080 x 1920 was only 3-7 MB lower (192-193 against
    // 197-199 MB) while the frames took 1.7 times the page faults and a third more system time.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);

    app::Options options;
    std::string argError;
    if (!app::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), options, argError)) {
        std::fprintf(stderr, "eggfield: %s\n%s", argError.c_str(), app::CommandLine::Usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", app::CommandLine::Usage());
        return 0;
    }
    if (!options.dataDir.empty()) engine::DataFolder::SetPath(options.dataDir);
    if (std::string lockError; !engine::DataFolder::Lock(&lockError)) {
        std::fprintf(stderr, "eggfield: %s; close it first (or start with another --data-dir).\n", lockError.c_str());
        return 1;
    }
    if (options.seeded) engine::Random::InitState(options.seed);

    app::ScriptPlayer script;
    if (!options.script.empty()) {
        std::string error;
        if (!script.LoadFile(options.script, error)) {
            std::fprintf(stderr, "eggfield: script %s: %s\n", options.script.c_str(), error.c_str());
            return 2;
        }
    }

    // Finding the installed fonts overlaps opening the window and building the systems.
    engine::FontCatalog::PrepareShared();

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
    // With a window, the process ends right after the engine's destruction, which does what the
    // game does at quit (saves, callbacks); see below.
    engine::SdlAudioOutput::leftToProcessEnd = !options.headless && kQuickEnd;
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
        const int frameLimit = options.headless ? app::CommandLine::HeadlessFrameLimit(options) : options.frames;

        auto resolve = [&engine](const std::string& name, engine::Vector2& p) { return app::ResolveScriptTarget(engine.scene(), name, p); };
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        double now = 0.0;  // seconds since start, as the script counts them
        int vsyncWanted = engine::Application::vSyncCount();
        for (int frame = 0;; ++frame) {
            double dt = fixedStep;
            if (!options.headless) {
                const auto t = Clock::now();
                // A scripted run keeps the fixed step in a window too, so that what it does and
                // shows does not depend on how busy the machine is.
                if (options.script.empty() && frame > 0) dt = std::chrono::duration<double>(t - last).count();
                last = t;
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
    // What is left with a window is the teardown of the driver, the window system and the libraries,
    // which the end of the process does at once: closing software GL's context alone took from
    // 50 ms to several hundred.
    if (!options.headless && kQuickEnd) {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    engine::Graphics::ResetBackend();
    window.Close();
    if (!options.headless) SDL_Quit();
    return exitCode;
}
