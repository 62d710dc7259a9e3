#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {
class Material;
class Text;
}  // namespace engine

namespace game {

class DropdownController;
class FactTextUpdaterUI;
class FontManager;
class LocalizationManager;
class LocalizedText;
class PopupAnimator;
class RTLTextManager;
class StoryNookManager;
class TextToTextureGenerator;

// A text that another builder made, and the key it follows.
struct SceneText {
    engine::Text* text = nullptr;
    std::string key;
    bool header = false;
    bool menu = false;
};

struct LocalizationSceneOptions {
    // Parent of the managers (none: scene roots).
    engine::Transform* managers = nullptr;
    // The screen canvas: the fact and story panels go there, hidden (none: no panels).
    engine::Transform* canvas = nullptr;
    // Where the language menu sits, e.g. the settings popup (none: no menu).
    engine::Transform* languageMenuParent = nullptr;
    // The material of the menu's newspaper, which shows the fact picture.
    std::shared_ptr<engine::Material> factMaterial;
    // The start button, which the story button goes and comes with (none: no story button).
    engine::Transform* startButton = nullptr;
    // Texts of the scene that get their translation.
    std::vector<SceneText> texts;
};

struct LocalizationRefs {
    LocalizationManager* localization = nullptr;
    FontManager* fonts = nullptr;
    RTLTextManager* rtl = nullptr;
    TextToTextureGenerator* factPicture = nullptr;
    FactTextUpdaterUI* factPanel = nullptr;    // its object is the panel to show
    PopupAnimator* factPopup = nullptr;        // opens and closes that panel
    StoryNookManager* storyPanel = nullptr;    // its object is the panel to show
    DropdownController* languageMenu = nullptr;
};

// The localisation of the game scene: the table and language managers with the fonts of every
// language, the fact picture, the fact and story panels, the language menu, and translated-text
// components on the texts it is given. Call it after the run's interface is built; the managers'
// creation needs the save manager before them.
LocalizationRefs BuildLocalization(engine::Scene& scene, const LocalizationSceneOptions& options = {});

// Puts a translated-text component with its key on a text object.
LocalizedText* AddLocalizedText(engine::GameObject& textObject, const std::string& key, bool isHeaderText = false,
                                bool isMenuText = false);

}  // namespace game
