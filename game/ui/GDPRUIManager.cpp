/*
 * Runs the acceptance of the terms and the link confirmation, which share one background, one
 * confirmation popup and the link held in activeLink. At startup CheckAndShowGDPRPopup picks the
 * links for the language, then either enables the start button at once or pauses the game and
 * opens the main popup. A tapped link swaps the main popup for the confirmation, and confirming or
 * cancelling swaps back; accepting ends the pause. OpenTerms and OpenPrivacy use the confirmation
 * alone and rewire its buttons for that.
 */
#include "game/ui/GDPRUIManager.h"

#include <stdexcept>

#include "engine/core/Singleton.h"
#include "engine/input/Input.h"
#include "engine/platform/AppSettings.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/base/CustomLogger.h"
#include "game/ui/RunControls.h"
#include "game/localization/LocalizationManager.h"
#include "game/progression/SaveManager.h"
#include "game/ui/AndroidInput.h"
#include "game/ui/PopupAnimation.h"
#include "game/base/TimeManager.h"

namespace game {

namespace {
// Heads the log lines and is also passed to both SetPaused calls, so the pause and its release
// carry the same name.
constexpr const char* kCaller = "GDPRUIManager";


void EnableStart() {
    if (RunControls::Instance) RunControls::Instance->EnableGameStartButton();
    else CustomLogger::Log(kCaller, "GameSessionManager not found; the start button stays hidden.");
}

void OpenInBrowser(const std::string& address) {
    if (!engine::PlatformBridge::Current().OpenUrl(address))
        CustomLogger::Log(kCaller, "The page could not be opened.");
}
}  // namespace

GDPRUIManager::GDPRUIManager() = default;
GDPRUIManager::~GDPRUIManager() = default;

void GDPRUIManager::Awake() {
    // When the claim fails, inputActions stays null, and OnEnable and OnDisable then leave the
    // back key alone.
    if (!engine::ClaimSingletonIfEmpty(Instance, this)) return;
    const engine::AppSettings& settings = engine::AppSettings::Current();
    auto fill = [&](std::string& field, const char* path) {
        // A link already set on the component wins over the one in the settings.
        if (field.empty()) field = settings.GetString(path);
    };
    fill(termsLinkGerman, "legal.termsOfUseGerman");
    fill(termsLinkEnglish, "legal.termsOfUseEnglish");
    fill(privacyLinkGerman, "legal.privacyPolicyGerman");
    fill(privacyLinkEnglish, "legal.privacyPolicyEnglish");
    // A failure here costs only the back key; the popups work without it.
    try {
        inputActions = std::make_unique<AndroidInput>();
    } catch (const std::exception& e) {
        CustomLogger::Log(kCaller, std::string("The back key is not available: ") + e.what());
    }
}

void GDPRUIManager::OnEnable() {
    if (!inputActions) return;
    engine::Ref<GDPRUIManager> self(this);
    inputActions->ListenForBack([self] { if (self) self->HandleBackButton(); });
}

void GDPRUIManager::OnDisable() {
    if (inputActions) inputActions->StopListening();
}

void GDPRUIManager::UpdateGDPRLinksByLanguage() {
    const LocalizationManager* localization = LocalizationManager::Instance.get();
    // Any language other than "de", and a missing LocalizationManager, gives the English pages.
    const bool german = localization && localization->currentLanguage == "de";
    termsLink = german ? termsLinkGerman : termsLinkEnglish;
    privacyLink = german ? privacyLinkGerman : privacyLinkEnglish;
}

void GDPRUIManager::CheckAndShowGDPRPopup() {
    UpdateGDPRLinksByLanguage();
    SaveManager* save = SaveManager::Instance.get();
    if (!save) {
        CustomLogger::Log(kCaller, "SaveManager not found; the terms popup is not shown.");
        return;
    }
    if (save->currentSaveData.settings.GDPRConsent) {
        EnableStart();
        CustomLogger::Log(kCaller, "GDPR already accepted, skipping popup.");
        return;
    }
    // Tested before the pause below, so an incomplete popup cannot leave the game paused with no
    // button to accept.
    if (!mainPopup || !confirmPopup || !bgCanvas || !gdprText || !acceptButton || !confirmButton || !cancelButton) {
        CustomLogger::Log(kCaller, "The terms popup is not set up on " + gameObject()->name() + "; nothing shown.");
        return;
    }

    engine::Ref<GDPRUIManager> self(this);
    acceptButton->onClick.AddListener([self] { if (self) self->OnAccept(); });
    confirmButton->onClick.AddListener([self] { if (self) self->OnConfirmStartup(); });
    cancelButton->onClick.AddListener([self] {
        if (self) self->ClosePopup(self->confirmPopup.get(), self->mainPopup.get());
    });
    if (auto* textButton = gdprText->GetComponent<engine::Button>())
        textButton->onClick.AddListener([self] { if (self) self->OnTextClicked(); });
    else
        CustomLogger::Log(kCaller, "The terms text has no button; its links cannot be tapped.");

    if (LocalizationManager* localization = LocalizationManager::Instance.get())
        gdprText->SetText(localization->GetLocalizedValue("PleaseRead"));
    else
        CustomLogger::Log(kCaller, "LocalizationManager not found; the terms text keeps its scene text.");

    mainPopup->SetActive(false);
    confirmPopup->SetActive(false);
    bgCanvas->alpha = 0.0f;
    bgCanvas->gameObject()->SetActive(false);
    // Held until OnAccept releases it; visits to the confirmation popup do not touch the pause.
    TimeManager::SetPaused(true, kCaller);
    OpenPopup(mainPopup.get());
}

void GDPRUIManager::OnTextClicked() {
    if (!engine::Input::touchscreenPresent()) return;
    // The click listener gets no position, so the point is read from the primary touch.
    OnLinkTappedAt(engine::Input::primaryTouch().position);
}

void GDPRUIManager::OnLinkTappedAt(const engine::Vector2& screenPoint) {
    if (!gdprText) return;
    const std::optional<std::string> id = gdprText->LinkIdAt(screenPoint);
    // A tap on plain text, away from the links, leaves the main popup open.
    if (!id) return;
    if (*id == "terms") activeLink = termsLink;
    else if (*id == "privacy") activeLink = privacyLink;
    ClosePopup(mainPopup.get(), confirmPopup.get());
}

void GDPRUIManager::OnAccept() {
    // The pause and the start button do not depend on the save: without a SaveManager the player
    // can still go on, but the acceptance is not stored.
    TimeManager::SetPaused(false, kCaller);
    EnableStart();
    if (SaveManager* save = SaveManager::Instance.get()) {
        save->currentSaveData.settings.GDPRConsent = true;
        save->SaveGame();
    }
    ClosePopup(mainPopup.get(), nullptr);
}

void GDPRUIManager::OnConfirmStartup() {
    // With no link chosen the confirmation stays open, and cancel still leads back.
    if (activeLink.empty()) return;
    OpenInBrowser(activeLink);
    ClosePopup(confirmPopup.get(), mainPopup.get());
}

void GDPRUIManager::OpenTerms() {
    ChooseLinksIfNotYet();
    OpenMenuConfirmation(termsLink);
}

void GDPRUIManager::OpenPrivacy() {
    ChooseLinksIfNotYet();
    OpenMenuConfirmation(privacyLink);
}

void GDPRUIManager::ChooseLinksIfNotYet() {
    // The settings' entries work also before the end of the splash chose the links.
    if (termsLink.empty() && privacyLink.empty()) UpdateGDPRLinksByLanguage();
}

void GDPRUIManager::OpenMenuConfirmation(const std::string& link) {
    if (!confirmPopup || !confirmButton || !cancelButton) {
        CustomLogger::Log(kCaller, "The link confirmation is not set up on " + gameObject()->name() + ".");
        return;
    }
    // The startup flow puts its own listeners on these same buttons, and its cancel reopens the
    // main popup. Clearing them first makes cancel only close the confirmation here, and keeps
    // repeated visits from opening the page several times on one tap.
    cancelButton->onClick.RemoveAllListeners();
    confirmButton->onClick.RemoveAllListeners();
    engine::Ref<GDPRUIManager> self(this);
    cancelButton->onClick.AddListener([self] {
        if (self) self->ClosePopup(self->confirmPopup.get(), nullptr);
    });
    confirmButton->onClick.AddListener([self] {
        if (!self || self->activeLink.empty()) return;
        OpenInBrowser(self->activeLink);
        self->ClosePopup(self->confirmPopup.get(), nullptr);
    });
    // The confirm listener reads activeLink when it is tapped, not when it is added, so the link
    // has to be in place before the popup opens.
    activeLink = link;
    OpenPopup(confirmPopup.get());
}

void GDPRUIManager::HandleBackButton() {
    // Going through the button's own listeners makes the back key do what cancel does at that
    // moment: return to the main popup at startup, or just close when opened from the settings.
    if (confirmPopup && confirmPopup->activeSelf() && cancelButton) cancelButton->onClick.Invoke();
}

bool GDPRUIManager::AnyPopupActive() const {
    return (mainPopup && mainPopup->activeSelf()) || (confirmPopup && confirmPopup->activeSelf());
}

void GDPRUIManager::OpenPopup(engine::GameObject* popup) {
    if (!popup) return;
    StartCoroutine(PopupAnimation::Open(this, popup, bgCanvas, fadeDuration, PopupAnimation::Form::Parallel));
}

// A null next means that no other popup follows the closed one.
void GDPRUIManager::ClosePopup(engine::GameObject* popup, engine::GameObject* next) {
    if (!popup) return;
    engine::Ref<GDPRUIManager> self(this);
    StartCoroutine(PopupAnimation::Close(this, popup, bgCanvas, fadeDuration, next, PopupAnimation::Form::Parallel,
                                         [self] { return self && !self->AnyPopupActive(); }));
}

}  // namespace game
