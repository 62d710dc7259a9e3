#pragma once
#include "engine/core/Scene.h"
#include "game/scene/RunScene.h"

namespace engine {
class RectTransform;
}

namespace game {

class GDPRUIManager;
class OpenedMenuManager;
class PauseMenuManager;
class ResetDataUIManager;
class SplashSequence;

// The menu layer of the game scene: the pause panel's background and settings button, the
// settings popup with its tab strip, three pages ("SettingsPage_Game", "SettingsPage_Audio",
// "SettingsPage_More"), its close button and version text, the reset-data dialog, the terms popup
// with its link confirmation. Call Build after the run is built: it goes on the run's canvas and
// pause panel. BuildOpening adds the splash and the intro overlay that open the game:
// the start button is hidden from then until the terms popup hands over.
class MenuUiObjects {
public:
    struct Refs {
        PauseMenuManager* pauseMenu = nullptr;
        GDPRUIManager* terms = nullptr;
        SplashSequence* splash = nullptr;
        ResetDataUIManager* resetData = nullptr;
        OpenedMenuManager* tabs = nullptr;
        engine::GameObject* settingsPopup = nullptr;
        // The pages that hold the settings' controls, in tab order.
        engine::RectTransform* gamePage = nullptr;
        engine::RectTransform* audioPage = nullptr;
        engine::RectTransform* morePage = nullptr;
    };

    static Refs Build(engine::Scene& scene, engine::Transform* managers, const RunScene::Refs& run);
    static SplashSequence* BuildOpening(engine::Scene& scene, engine::Transform* managers, const RunScene::Refs& run);
};

}  // namespace game
