#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace game {

class LocalizedText;

// The settings' dialog that wipes the player's progress once the word RESET is typed and
// confirmed; a wrong entry turns the warning into an error line. Showing and hiding the panel is
// left to the scene's button bindings.
class ResetDataUIManager : public engine::Component {
public:
    static inline engine::Ref<ResetDataUIManager> Instance;
    static constexpr const char* kConfirmationWord = "RESET";
    static constexpr const char* kWarningKey = "ResetWarning";
    static constexpr const char* kErrorKey = "ResetInputError";

    engine::Ref<engine::GameObject> resetConfirmationPanel;
    engine::Ref<engine::InputField> deleteConfirmInput;
    engine::Ref<engine::Button> confirmResetButton;
    engine::Ref<engine::Button> cancelResetButton;
    engine::Ref<engine::Text> warningText;
    // The scene closes the dialog with the settings popup around it; the tie ends with this.
    engine::Subscription closeWithSettings;

    void Awake() override;

    void ShowResetConfirmation();
    void HideResetConfirmation();
    void OnConfirmResetClicked();
    void OnCancelResetClicked() { HideResetConfirmation(); }

private:
    void SetWarningKey(const std::string& key);

    engine::Ref<LocalizedText> localizedWarningText;
};

}  // namespace game
