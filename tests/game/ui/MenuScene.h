/*
 * Builds a small menu scene for tests and offers short helpers to step it, find its objects, click
 * them and read their state. The constructor first prepares the process-wide state that components
 * read on loading (data folder, preferences, input, screen, app settings), then writes a save if
 * asked, and only then loads the scene through Build. Build creates managers and canvas, wires the
 * pause and resume buttons and hands everything to MenuUiObjects, whose references end up in refs.
 * The destructor puts input, app settings and time scale back for the next test.
 */
#pragma once
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/AppSettings.h"
#include "engine/platform/FakePlatformBridge.h"
#include "engine/render/Screen.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/run/GameSessionManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/presentation/AudioManager.h"
#include "game/progression/SaveData.h"
#include "game/progression/SaveManager.h"
#include "game/scene/MenuUiObjects.h"
#include "game/services/AdConsentManager.h"
#include "game/scene/RunScene.h"
#include "game/ui/PauseMenuManager.h"
#include "game/base/TimeManager.h"
#include "sdk/common/ScopedService.h"
#include "sdk/consent/FakeConsentInformation.h"

// The menu layer as the game scene has it, on the few run pieces it hangs on (the canvas with the
// start, settings and pause buttons and the pause panel; the save, time, audio, session and
// localisation managers), with a fake device and consent, a fresh data folder and 1/60 s frames.
struct MenuSceneOptions {
    // Puts a save with the consent flag set into the data folder before the scene loads, as if the
    // player had accepted in an earlier session.
    bool termsAccepted = false;
    sdk::ConsentStatus consent = sdk::ConsentStatus::Obtained;
    bool consentFlow = false;  // the consent manager, answering never (so by its time-out)
};

class MenuScene {
public:
    using Options = MenuSceneOptions;

    // The empty default for the options works because their struct stands outside this class: the
    // member initializers of a nested struct could not be used yet at this point.
    explicit MenuScene(Options options = {}) : dataDir(FreshDataDir()) {
        // The path comes first, so that the preferences are reloaded from the fresh folder and not
        // from that of the previous test.
        engine::DataFolder::SetPath(dataDir);
        engine::PlayerPrefs::Reload();
        game::SaveManager::ResetFilePathForTests();
        engine::Input::Reset();
        engine::Screen::SetSize(540, 960);
        engine::AppSettings::SetCurrent(engine::AppSettings(nlohmann::json{
            {"legal",
             {{"termsOfUseGerman", "https://legal.example.test/terms-de"},
              {"termsOfUseEnglish", "https://legal.example.test/terms-en"},
              {"privacyPolicyGerman", "https://legal.example.test/privacy-de"},
              {"privacyPolicyEnglish", "https://legal.example.test/privacy-en"}}}}));
        consent.status = options.consent;
        // The fake never answers an update request, so a consent flow moves on only through its
        // own time-out.
        consent.updateAnswer = sdk::ScriptedAnswer::Never();
        // Build reads this flag, so it has to be set before LoadScene.
        withConsentFlow = options.consentFlow;
        if (options.termsAccepted) {
            // All other values keep their defaults, so the file differs from a new player's data
            // only in the consent flag. It must be complete and closed before LoadScene, because
            // Build creates the save manager.
            game::SaveData saved;
            saved.settings.GDPRConsent = true;
            const nlohmann::ordered_json j = saved;
            std::FILE* f = std::fopen((dataDir + "/savedata.json").c_str(), "w");
            std::fputs(j.dump(2).c_str(), f);
            std::fclose(f);
        }
        engine.AddSystem<engine::InputSystem>();
        engine.AddSystem<engine::UiSystem>();
        engine.LoadScene([this](engine::Scene& s) { Build(s); });
        // One frame has passed when a test gets the scene, so the components have had a first
        // update.
        Frame();
    }
    // This body runs before the members are destroyed, so the engine still exists here; the time
    // scale is static and a test may have left it at 0 with a menu open.
    ~MenuScene() {
        engine::Input::Reset();
        engine::AppSettings::Reload();
        engine::Time::SetTimeScale(1.0f);
    }

    void Frame() { engine.Step(1.0 / 60); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Run(double seconds) { engine.RunSeconds(seconds); }

    // Also finds hidden objects, so a test can ask for a closed panel or a button inside it.
    engine::GameObject* Find(const std::string& name) { return engine.scene().FindIncludingInactive(name); }
    // False both for a missing object and for one hidden by itself or by a parent, so a false
    // result doesn't prove that the object exists.
    bool Shown(const std::string& name) {
        engine::GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }
    engine::Button* ButtonNamed(const std::string& name) {
        engine::GameObject* go = Find(name);
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
    // Invokes the click event directly, without a pointer or raycast, so it works on a hidden or
    // covered button too. The name must belong to an existing button; a test of what the player
    // can reach needs real input.
    void Click(const std::string& name) { ButtonNamed(name)->onClick.Invoke(); }
    float Scale(const std::string& name) { return Find(name)->transform()->localScale().x; }
    float Alpha(const std::string& name) { return Find(name)->GetComponent<engine::CanvasGroup>()->alpha; }
    // Reads the time scale alone, whichever menu has set it.
    bool Paused() const { return engine::Time::timeScale() == 0.0f; }
    // Gives false when there is no audio manager.
    bool EffectsMuted() const { return game::AudioManager::Instance && game::AudioManager::Instance->isPaused; }
    // One press and release of the back key, over two frames.
    void PressBack() {
        // Press and release each get their own frame, so that the frame in between sees the key
        // held down.
        engine::Input::KeyEvent(engine::Key::Escape, true);
        Frame();
        engine::Input::KeyEvent(engine::Key::Escape, false);
        Frame();
    }

    std::string dataDir;
    engine::FakePlatformBridge bridge;
    sdk::FakeConsentInformation consent;
    bool withConsentFlow = false;
    // Each slot refers to the fake declared above it and is declared before the engine.
    // Destruction runs the other way, so the components go while bridge and consent are still
    // installed.
    engine::FakePlatformBridge::ScopedCurrent bridgeSlot{bridge};
    sdk::ScopedService<sdk::ConsentInformation> consentSlot{consent};
    engine::Engine engine;
    game::MenuUiObjects::Refs refs;

private:
    // The process id keeps test processes running side by side apart, and the counter separates
    // scenes within one process: the second scene of process 4711 gets "4711-2". Ids are reused
    // over time, so an old folder of that name is emptied first.
    static std::string FreshDataDir() {
        static int counter = 0;
        const auto dir = std::filesystem::path(EGGFIELD_TEST_BINARY_DIR) / "test-data" / "menu" /
                         (std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir.string();
    }

    static engine::Button* Button(engine::Scene& s, engine::Transform* parent, const std::string& name) {
        engine::RectTransform* rt = engine::RectTransform::Create(s, name, parent);
        rt->SetSizeDelta(engine::Vector2(200, 100));
        rt->gameObject()->AddComponent<engine::Image>();
        return rt->gameObject()->AddComponent<engine::Button>();
    }

    void Build(engine::Scene& s) {
        engine::GameObject* managers = s.CreateGameObject("Managers");
        // The save manager is created before the other managers, so it is already there when they
        // are added.
        game::RunScene::AddSaveManager(s, managers->transform());
        auto manager = [&](const char* name) { return s.CreateGameObject(name, managers->transform()); };
        manager("TimeManager")->AddComponent<game::TimeManager>();
        manager("AudioManager")->AddComponent<game::AudioManager>();
        auto* pauseMenu = manager("PauseMenuManager")->AddComponent<game::PauseMenuManager>();
        auto* session = manager("GameSessionManager")->AddComponent<game::GameSessionManager>();
        manager("LocalizationManager")->AddComponent<game::LocalizationManager>();
        if (withConsentFlow) manager("AdConsentManager")->AddComponent<game::AdConsentManager>();

        engine::GameObject* canvas = s.CreateGameObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>();
        engine::Transform* ui = canvas->transform();
        engine::Button* start = Button(s, ui, "StartButton");
        engine::Button* settings = Button(s, ui, "SettingsButton_MainMenu");
        engine::Button* pause = Button(s, ui, "PauseButton");
        // The menu starts outside a run, so the pause button is hidden here and, further down, the
        // pause panel with everything in it.
        pause->gameObject()->SetActive(false);
        engine::RectTransform* panel = engine::RectTransform::Create(s, "PauseMenuPanel", ui);
        engine::RectTransform* paused = engine::RectTransform::Create(s, "PausedText", panel->transform());
        paused->gameObject()->AddComponent<engine::Text>();
        engine::Button* resume = Button(s, panel->transform(), "ResumeButton");
        panel->gameObject()->SetActive(false);
        pauseMenu->settingsButton_MainMenu = settings->gameObject();
        pauseMenu->pauseButton = pause->gameObject();
        pauseMenu->pauseMenuPanel = panel->gameObject();
        pauseMenu->resumeButton = resume->gameObject();
        // The listeners hold a Ref and test it on each click, so a click does nothing once the
        // pause menu is gone; a raw pointer would dangle.
        engine::Ref<game::PauseMenuManager> pm(pauseMenu);
        pause->onClick.AddPersistentListener([pm] { if (pm) pm->OnPauseButtonClicked_Gameplay(); });
        resume->onClick.AddPersistentListener([pm] { if (pm) pm->OnResumeButtonClicked_Gameplay(); });
        session->gameStartButton = start->gameObject();

        // Collects the objects made above in the form the two MenuUiObjects calls take, so both
        // build on the same canvas and buttons.
        game::RunScene::Refs run;
        run.pauseMenu = pauseMenu;
        run.canvas = ui;
        run.pausePanel = panel->gameObject();
        run.pausedText = paused->gameObject();
        run.startButton = start;
        run.settingsButton = settings;
        run.pauseButton = pause;
        run.resumeButton = resume;
        refs = game::MenuUiObjects::Build(s, managers->transform(), run);
        // Has to follow the assignment above, which replaces the whole of refs and would wipe out
        // a splash set earlier.
        refs.splash = game::MenuUiObjects::BuildOpening(s, managers->transform(), run);
    }
};
