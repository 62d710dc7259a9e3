#pragma once
#include <memory>
#include <string>

#include "engine/core/Scene.h"

namespace engine {
class Material;
}

namespace game {

class DropdownController;
class FactTextUpdaterUI;
class FontManager;
class LocalizationManager;
class LocalizedText;
class RTLTextManager;
class StoryNookManager;
class TextToTextureGenerator;

struct LocalizationSceneOptions {
    // Parent of the managers (none: scene roots).
    engine::Transform* managers = nullptr;
    // The screen canvas: the fact and story panels go there, hidden (none: no panels).
    engine::Transform* canvas = nullptr;
    // Where the language menu sits, e.g. the settings popup (none: no menu).
    engine::Transform* languageMenuParent = nullptr;
    // The material of the menu's newspaper, which shows the fact picture.
    std::shared_ptr<engine::Material> factMaterial;
};

struct LocalizationRefs {
    LocalizationManager* localization = nullptr;
    FontManager* fonts = nullptr;
    RTLTextManager* rtl = nullptr;
    TextToTextureGenerator* factPicture = nullptr;
    FactTextUpdaterUI* factPanel = nullptr;    // its object is the panel to show
    StoryNookManager* storyPanel = nullptr;    // its object is the panel to show
    DropdownController* languageMenu = nullptr;
};

// The localisation of the game scene: the table and language managers with the fonts of every
// language, the fact picture, the fact and story panels, the language menu, and translated-text
// components on the run's texts that already stand in the scene (found by name). Call it after
// the run's interface is built; the managers' creation needs the save manager before them.
LocalizationRefs BuildLocalization(engine::Scene& scene, const LocalizationSceneOptions& options = {});

// Puts a translated-text component with its key on a text object.
LocalizedText* AddLocalizedText(engine::GameObject& textObject, const std::string& key, bool isHeaderText = false,
                                bool isMenuText = false);

}  // namespace game
