/*
 * Runs the real game scene for a test, on a data folder of its own, and drives it frame by frame.
 * The constructor sets the process-wide state and writes the save files before the scene is built,
 * so that loading starts from them. After that the helpers find objects by name through Find, act
 * on them through buttons, touches or obstacles, and step the engine. Helpers that wait for a
 * condition count their frames, so a condition that never comes ends the wait instead of hanging
 * the test.
 */
#include "tests/game/run/RunTestScene.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Screen.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/run/GameSessionManager.h"
#include "game/run/PlaneMovement.h"
#include "game/progression/SaveManager.h"
#include "game/scene/GameScene.h"
#include "game/scene/GameSystems.h"
#include "game/base/UICameraBlocker.h"
#include "sdk/consent/DesktopConsentInformation.h"

namespace {
std::string FreshDataDir() {
    static int counter = 0;
    // The process id keeps test processes running side by side apart, and the counter does so for
    // scenes within one process: the second scene of process 4711 gets "4711-2".
    const auto dir = std::filesystem::path(EGGFIELD_TEST_BINARY_DIR) / "test-data" / "run" /
                     (std::to_string(::getpid()) + "-" + std::to_string(++counter));
    // Process ids come round again, so a folder left under the same name is removed first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}
}  // namespace

void RunTestScene::WriteReturningPlayer(const std::string& dir, bool tutorialSeen) {
    game::SaveData save;
    save.settings.GDPRConsent = true;
    save.settings.hasSeenSwipeTutorial = tutorialSeen;
    const nlohmann::ordered_json j = save;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // scene loads.
    std::ofstream(dir + "/savedata.json") << j.dump(2);
    const nlohmann::json consent{{"status", static_cast<int>(sdk::ConsentStatus::Obtained)}, {"personalisedAds", true}};
    std::ofstream(dir + "/" + sdk::DesktopConsentInformation::kFileName) << consent.dump(2);
}

RunTestScene::RunTestScene(bool tutorialSeen, RunTestStart start, int screenWidth, int screenHeight,
                           const std::function<void(engine::Scene&)>& beforeFirstFrame)
    : dataDir(FreshDataDir()) {
    // These settings are static and outlast a scene, so each one is set again here; a finger or
    // pointer flag left by an earlier test would otherwise carry over.
    sdk::Analytics::SetCurrent(&analytics);
    engine::DataFolder::SetPath(dataDir);
    engine::PlayerPrefs::Reload();
    game::SaveManager::ResetFilePathForTests();
    game::UICameraBlocker::IsPointerOverUI = false;
    engine::Input::Reset();
    engine::Screen::SetSize(screenWidth, screenHeight);
    engine::Random::InitState(12345);
    if (start != RunTestStart::FirstStart) {
        WriteReturningPlayer(dataDir, tutorialSeen);
    } else if (tutorialSeen) {
        // A first start with the hint seen saves just that flag and no consent file, so the
        // opening still finds an unanswered player.
        game::SaveData seen;
        seen.settings.hasSeenSwipeTutorial = true;
        const nlohmann::ordered_json j = seen;
        std::ofstream(dataDir + "/savedata.json") << j.dump(2);
    }
    // Matches the step in Frame, so physics advances about once per frame.
    engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
    game::AddGameSystems(engine);
    engine.LoadScene(game::BuildGameScene);
    if (beforeFirstFrame) beforeFirstFrame(engine.scene());
    Frame();
    if (start == RunTestStart::Returning) PlayThroughOpening();
}

bool RunTestScene::OpeningDone() const {
    // Shown is false for an absent object, so a removed overlay counts as gone, while an absent
    // start button keeps the opening unfinished.
    return !Shown("IntroOverlay") && !Shown("SplashInputBlocker") && Shown("StartButton");
}

void RunTestScene::PlayThroughOpening() {
    // Bounded: a terms popup that waits for the player would hold it forever.
    for (int i = 0; i < 600 && !OpeningDone(); ++i) Frame();
}

RunTestScene::~RunTestScene() {
    // Members are destroyed in reverse order, analytics before engine, so the global pointer must
    // be cleared while the recorder still exists.
    sdk::Analytics::SetCurrent(nullptr);
    engine::Input::Reset();
}

game::GameSessionManager& RunTestScene::session() const { return *game::GameSessionManager::Instance; }

engine::GameObject* RunTestScene::Find(const std::string& name) const {
    // The cast lets const queries such as Shown search the scene; the object returned can still be
    // changed.
    return const_cast<engine::Engine&>(engine).scene().FindIncludingInactive(name);
}

bool RunTestScene::Shown(const std::string& name) const {
    engine::GameObject* go = Find(name);
    return go && go->activeInHierarchy();
}

engine::Button* RunTestScene::ButtonNamed(const std::string& name) const {
    engine::GameObject* go = Find(name);
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

double RunTestScene::Now() const { return engine::Time::timeAsDouble(); }

void RunTestScene::RunUntil(double from, double t) {
    // Bounded: a frozen clock (pause, hint) would never get there.
    for (int i = 0; i < 100000 && Now() - from < t; ++i) {
        // A frozen clock ends the wait early, so a caller may stand before t: asked for 2.7 s, the
        // hint test stops near 2.6 s.
        if (engine::Time::timeScale() == 0.0f) return;
        Frame();
    }
}

// Invokes the handler directly, without touch or hit test, and needs the button to exist.
void RunTestScene::PressStart() { ButtonNamed("StartButton")->onClick.Invoke(); }

bool RunTestScene::TapObject(const std::string& name) {
    engine::GameObject* go = Find(name);
    auto* rt = go && go->activeInHierarchy() ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return false;
    engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and (300,
    // 260) give (200, 230).
    const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    TapAt(engine::Vector2(centre.x, centre.y));  // screen-space canvases lay out in pixels
    return true;
}

void RunTestScene::TapAt(engine::Vector2 at) {
    engine::Input::TouchDown(at);
    Frame();
    Frame();
    engine::Input::TouchUp(at);
    Frame();
    Frame();
}

engine::GameObject* RunTestScene::PlaceObstacleAhead(float distance, float width) {
    engine::GameObject* rig = Find("PlayerRig");
    engine::GameObject* wall = engine.scene().CreateGameObject("TestWall");
    wall->SetLayer(engine::LayerMask::NameToLayer("Obstacle"));
    const engine::Transform* t = rig->transform();
    // Taking the rig's rotation lays the width across its way. At distance 3 the 1 unit deep box
    // has its near face 2.5 units ahead.
    wall->transform()->SetPositionAndRotation(t->position() + t->forward() * distance, t->rotation());
    wall->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(width, 4.0f, 1.0f));
    return wall;
}

bool RunTestScene::EndRunOnObstacle() {
    PlaceObstacleAhead(3.0f);
    // 300 frames of 1/60 s make 5 s. Call this with the run going: one that has not begun reads as
    // ended and gives true at once.
    for (int i = 0; i < 300 && session().GetIsRunning(); ++i) Frame();
    return !session().GetIsRunning();
}

int RunTestScene::EventCount(const std::string& name) const {
    int n = 0;
    for (const auto& e : analytics.events) n += e.name == name;
    return n;
}

// Searches from the newest event back. The result points into the recorder's own list, so read it
// before stepping more frames.
const sdk::FakeAnalytics::Event* RunTestScene::LastEvent(const std::string& name) const {
    for (auto it = analytics.events.rbegin(); it != analytics.events.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}
