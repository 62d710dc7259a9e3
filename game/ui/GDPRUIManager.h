#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class AndroidInput;

// The one-time acceptance of the terms of use and the privacy policy, at the end of the splash:
// the game stays paused and the start button hidden until the player accepts. The text's two links
// lead through a confirmation popup to the page in the browser; the settings open the same
// confirmation for either page. The back key cancels an open confirmation.
class GDPRUIManager : public engine::Component {
public:
    static inline engine::Ref<GDPRUIManager> Instance;

    GDPRUIManager();
    ~GDPRUIManager() override;

    engine::Ref<engine::CanvasGroup> bgCanvas;
    engine::Ref<engine::GameObject> mainPopup;
    engine::Ref<engine::GameObject> confirmPopup;  // read by the pause menu's back key
    engine::Ref<engine::Text> gdprText;            // its object carries a button: a tap is a click
    engine::Ref<engine::Button> acceptButton;
    engine::Ref<engine::Button> confirmButton;
    engine::Ref<engine::Button> cancelButton;
    float fadeDuration = 0.2f;
    std::string termsLink;
    std::string privacyLink;

    // The four pages; filled from the settings ("legal.*") at creation where those are set.
    std::string termsLinkGerman;
    std::string termsLinkEnglish;
    std::string privacyLinkGerman;
    std::string privacyLinkEnglish;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void CheckAndShowGDPRPopup();
    void OpenTerms();
    void OpenPrivacy();

    // The tap on the text, at a screen point: the link under it opens the confirmation.
    void OnLinkTappedAt(const engine::Vector2& screenPoint);

    const std::string& ActiveLink() const { return activeLink; }
    AndroidInput* input() const { return inputActions.get(); }

private:
    void UpdateGDPRLinksByLanguage();
    void ChooseLinksIfNotYet();
    void OnTextClicked();
    void OnAccept();
    void OnConfirmStartup();
    void OpenMenuConfirmation(const std::string& link);
    void HandleBackButton();
    void OpenPopup(engine::GameObject* popup);
    void ClosePopup(engine::GameObject* popup, engine::GameObject* next);
    bool AnyPopupActive() const;

    std::unique_ptr<AndroidInput> inputActions;
    std::string activeLink;
};

}  // namespace game
