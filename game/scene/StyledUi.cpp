/*
 * Builds captions and buttons by taking plain widgets from engine::UiKit and adding translation,
 * click sound and haptic components to them. MakeButton goes through Label for its caption and
 * AddFeedback for its feedback, so both follow the same rules as pieces made separately.
 * GiveEveryButtonFeedback is a later sweep over buttons that already exist.
 */
#include "game/scene/StyledUi.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "game/scene/LocalizationObjects.h"
#include "game/ui/ButtonHapticController.h"
#include "game/ui/UIButtonSound.h"

namespace game {

using engine::Color;
using engine::UiKit;
using engine::Vector2;

engine::Text* StyledUi::Label(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                              const std::string& text, float fontSize, Vector2 position, Vector2 box,
                              const Color& color, const std::string& key, bool header, bool menu) {
    engine::Text* t = UiKit::Label(scene, parent, name, text, fontSize, Vector2(0.5f), position, box, color);
    // An empty key leaves the caption as fixed text, with no translation component.
    if (!key.empty()) AddLocalizedText(*t->gameObject(), key, header, menu);
    return t;
}

engine::Button* StyledUi::MakeButton(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                     const std::string& caption, Vector2 position, Vector2 size, const Color& color,
                                     const std::string& key) {
    engine::GameObject* go =
        UiKit::Rounded(scene, parent, name, Vector2(0.5f), position, size, color, 40.0f)->gameObject();
    auto* button = go->AddComponent<engine::Button>();
    AddFeedback(*go);
    // The caption scales with the button's height: 110 units give a font size of 46.2.
    Label(scene, go->transform(), "Label", caption, size.y * 0.42f, Vector2(0.0f), size, Color(1, 1, 1, 1), key, false,
          true);
    return button;
}

// The two components are checked separately, so repeated calls add no duplicates.
void StyledUi::AddFeedback(engine::GameObject& button) {
    if (!button.GetComponent<UIButtonSound>()) button.AddComponent<UIButtonSound>();
    if (!button.GetComponent<ButtonHapticController>()) button.AddComponent<ButtonHapticController>();
}

// Reaches only buttons present at the call, so it belongs after the builders.
void StyledUi::GiveEveryButtonFeedback(engine::Scene& scene) {
    for (engine::Button* button : scene.FindObjectsOfType<engine::Button>(true)) AddFeedback(*button->gameObject());
}

}  // namespace game
