#pragma once
#include "engine/core/Scene.h"
#include "game/scene/MenuUiObjects.h"
#include "game/scene/RunScene.h"

namespace engine {
class Button;
}

namespace game {

// The controls of the settings popup's three pages: steering, quality, vibration and the accepted
// terms on the game page with a place for the language menu, the two volume sliders on the audio
// page, privacy options, support, share and rating on the more page; the settings panel that
// drives them (always active, so the saved quality reaches the light when the game starts); and
// the interface areas that steering must not read through. Call it after the menus' popup is
// built and before the localisation, which puts its language menu where this returns.
class SettingsUiObjects {
public:
    struct Refs {
        engine::Transform* languageMenuParent = nullptr;
        engine::Button* privacyOptionsButton = nullptr;
    };
    static Refs Build(engine::Scene& scene, engine::Transform* managers, const RunScene::Refs& run,
                      const MenuUiObjects::Refs& menus);
};

}  // namespace game
