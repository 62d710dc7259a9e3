/*
 * Sets up, drives and tears down one seeded run of the game scene for the benchmarks and the
 * picture tool. The constructor prepares process-wide state (data folder, preferences, platform
 * bridge, graphics back end, screen, random seed) before it builds the engine and loads the scene.
 * Everything after that advances through Frame, which the start and play-again helpers call in
 * bounded loops. Because that state is shared, only one instance should be alive at a time.
 */
#include "GameRun.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/FakePlatformBridge.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Graphics.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Screen.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/Button.h"
#include "game/run/GameSessionManager.h"
#include "game/run/PlayerCollisionHandler.h"
#include "game/progression/SaveData.h"
#include "game/progression/SaveManager.h"
#include "game/scene/GameScene.h"
#include "game/scene/GameSystems.h"

namespace {

// A fixed wall clock and device: the clock hands and the fact of the day stay put between runs.
engine::FakePlatformBridge& Device() {
    // Static, so the pointer handed to PlatformBridge stays valid between runs; successive runs
    // share this one object.
    static engine::FakePlatformBridge bridge;
    return bridge;
}

}  // namespace

// When the window or the GL back end fails, this returns early with error_ set and engine_ still
// null, so check ok() before calling anything that steps or reads the engine. The folder name
// holds the process id, which keeps parallel processes apart.
GameRun::GameRun(int width, int height, bool gl, unsigned seed) : gl_(gl) {
    dataDir_ = (std::filesystem::temp_directory_path() / ("eggfield-bench-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    engine::DataFolder::SetPath(dataDir_);
    engine::PlayerPrefs::Reload();
    game::SaveManager::ResetFilePathForTests();
    {
        // The save has to be on disk before the scene loads, or the run would open as a new
        // player's.
        game::SaveData save;
        save.settings.hasSeenSwipeTutorial = true;
        save.settings.GDPRConsent = true;
        const nlohmann::ordered_json j = save;
        std::FILE* f = std::fopen((dataDir_ + "/savedata.json").c_str(), "w");
        if (f) {
            std::fputs(j.dump(2).c_str(), f);
            std::fclose(f);
        }
    }
    engine::PlatformBridge::SetCurrent(&Device());
    if (gl_) {
        engine::WindowOptions o;
        o.width = width;
        o.height = height;
        o.vsync = false;
        o.resizable = false;
        if (!window_.Open(o, error_)) return;
        // Built only once the window is open, since GL calls need a current context.
        auto backend = std::make_unique<engine::GLRenderBackend>();
        if (!backend->ok()) {
            error_ = backend->error();
            return;
        }
        engine::Graphics::SetBackend(std::move(backend));
        window_.DrawableSize(width, height);
    } else {
        engine::Graphics::ResetBackend();
    }
    engine::Screen::SetSize(width, height);
    // Seeded before the systems and the scene are built, so random draws made while building
    // repeat as well.
    engine::Random::InitState(seed);
    engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
    engine_ = std::make_unique<engine::Engine>();
    game::GameSystemsOptions systems;
    systems.nullAudio = true;
    game::AddGameSystems(*engine_, systems);
    engine_->LoadScene(game::BuildGameScene);
}

// Order matters: the engine goes first, while the back end still exists, and the back end goes
// before the window that holds its GL context. The error_code overload keeps a failed clean-up
// from throwing out of the destructor.
GameRun::~GameRun() {
    engine_.reset();
    engine::Graphics::ResetBackend();
    window_.Close();
    engine::PlatformBridge::SetCurrent(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

bool GameRun::Frame(const std::string& picture) {
    engine_->Step(1.0 / 60);
    bool written = true;
    if (!picture.empty()) {
        const int w = engine::Screen::width(), h = engine::Screen::height();
        std::vector<std::uint8_t> rgba;
        // Pixels are read before SwapBuffers, as the back buffer's content is undefined after a
        // swap. A failed read skips the file and yields false.
        written = engine::Graphics::backend().ReadPixels(nullptr, 0, 0, w, h, rgba) &&
                  engine::PngWriter::WriteFile(picture, w, h, rgba);
    }
    if (gl_) window_.SwapBuffers();
    return written;
}

void GameRun::StartRun(bool untouchable) {
    // 240 frames are 4 s, leaving 1.5 s to spare after the fill.
    Frames(4 * 60);  // the field fills 2.5 s after the start
    engine::Button* start = nullptr;
    if (engine::GameObject* go = engine_->scene().FindIncludingInactive("StartButton")) start = go->GetComponent<engine::Button>();
    if (!start) {
        error_ = "no start button";
        return;
    }
    start->onClick.Invoke();
    if (!untouchable) return;
    for (game::PlayerCollisionHandler* h : engine_->scene().FindObjectsOfType<game::PlayerCollisionHandler>(true))
        h->hasCollided = true;
}


// Both waits are bounded: up to 300 frames (5 s) for the crash, then up to 900 (15 s) for a
// button. A run already over skips the wall.
bool GameRun::EndAndPlayAgain() {
    engine::Scene& scene = engine_->scene();
    game::GameSessionManager* session = game::GameSessionManager::Instance.get();
    engine::GameObject* rig = scene.FindIncludingInactive("PlayerRig");
    if (!session || !rig) return false;
    if (session->GetIsRunning()) {
        engine::GameObject* wall = scene.CreateGameObject("PictureWall");
        wall->SetLayer(engine::LayerMask::NameToLayer("Obstacle"));
        const engine::Transform* t = rig->transform();
        // Centred 3 units ahead and 1 unit deep, the wall has its near face 2.5 units from the
        // rig, turned to face it.
        wall->transform()->SetPositionAndRotation(t->position() + t->forward() * 3.0f, t->rotation());
        wall->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(8.0f, 4.0f, 1.0f));
        for (int i = 0; i < 300 && session->GetIsRunning(); ++i) Frame();
        if (session->GetIsRunning()) return false;
    }
    for (int i = 0; i < 900; ++i) {
        // Either button may be the one shown, so hidden ones are passed over and the first active
        // one is pressed.
        for (const char* name : {"GamePlayAgainButton", "ButtonOnPlayAgainClicked"}) {
            engine::GameObject* go = scene.FindIncludingInactive(name);
            if (!go || !go->activeInHierarchy()) continue;
            if (auto* again = go->GetComponent<engine::Button>()) {
                again->onClick.Invoke();
                return true;
            }
        }
        Frame();
    }
    return false;
}
