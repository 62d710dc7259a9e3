/*
 * Builds the menu layer over a finished run interface: the pause dimmer, the settings popup with
 * its tabs, the reset dialog, the terms popups, and the splash and intro overlays. The builders
 * create the objects, hand them to manager components through public fields, and connect most of
 * the buttons with listeners that hold a Ref to their manager. Build makes the managers first and
 * then passes one Refs through the page builders, because later ones hang their objects on what
 * earlier ones stored there. BuildOpening is separate and needs nothing from Build. Popups are
 * built complete and then switched off, so they wait hidden until a manager opens them.
 */
#include "game/scene/MenuUiObjects.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "game/base/CustomLogger.h"
#include "game/scene/LocalizationObjects.h"
#include "game/scene/StyledUi.h"
#include "game/scene/UiPalette.h"
#include "game/ui/GDPRUIManager.h"
#include "game/ui/OpenedMenuManager.h"
#include "game/ui/PauseMenuManager.h"
#include "game/ui/PopupAnimatorNoUnpause.h"
#include "game/ui/ResetDataUIManager.h"
#include "game/ui/SplashScale.h"
#include "game/ui/SplashSequence.h"
#include "game/ui/VersionDisplay.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::UiKit;
using engine::Vector2;

using palette::kBrown;
using palette::kCream;
using palette::kDeepGreen;
using palette::kDeepOrange;
using palette::kDeepRed;
using palette::kDim;
using palette::kGreen;
using palette::kOrange;
using palette::kShell;
using palette::kSky;
using palette::kStraw;
using palette::kSun;
using palette::kVersionBacking;
using palette::kWhite;
using palette::kYolk;

namespace {

// Above the run's interface and the rating popup; the splash covers everything while it plays.
constexpr int kTermsSortingOrder = 60;
// Between the other two: at 90 the intro draws over the terms at 60 and under the splash at 100,
// so it is already in place when the splash clears.
constexpr int kIntroSortingOrder = 90;
constexpr int kSplashSortingOrder = 100;

// A rounded button placed from its parent's centre, with a translated caption. The caption's font
// follows the height, 0.4 of it: a button 150 high gets size 60. No listener is attached here; the
// caller does that or hands the button to a manager.
engine::Button* TextButton(Scene& scene, Transform* parent, const std::string& name, const std::string& key,
                           const std::string& english, Vector2 position, Vector2 size, const Color& color) {
    engine::RectTransform* rt = UiKit::Element(scene, parent, name, Vector2(0.5f), position, size);
    UiKit::RoundedImage(*rt->gameObject(), size, 40.0f, color);
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    StyledUi::Label(scene, rt->transform(), "Label", english, size.y * 0.4f, Vector2(0.0f), size, kWhite, key, false,
                    true);
    return button;
}

// The rounded panel under every popup here, placed from its parent's centre. The image must stay a
// raycast target, or taps between the buttons would fall through to whatever lies behind.
engine::RectTransform* Card(Scene& scene, Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                            const Color& color = kCream) {
    engine::RectTransform* rt = UiKit::Element(scene, parent, name, Vector2(0.5f), position, size);
    UiKit::RoundedImage(*rt->gameObject(), size, 56.0f, color)->raycastTarget = true;  // swallows taps on the card
    return rt;
}

// An egg with its yolk showing through, as on the podium and the HUD.
engine::RectTransform* EggBadge(Scene& scene, Transform* parent, const std::string& name, Vector2 position, float size,
                               const Color& shellColor = kShell) {
    // The shell is a circle sprite stretched to 1.3 times its width, which turns it into an oval:
    // size 150 gives 150 by 195. The yolk is a child at 0.45 of the size, 67.5 here, set 15 below
    // the middle; its sprite is made for the truncated 67. Neither image takes taps, so a badge
    // never blocks what it decorates.
    engine::RectTransform* rt =
        UiKit::Element(scene, parent, name, Vector2(0.5f), position, Vector2(size, size * 1.3f));
    auto* shell = rt->gameObject()->AddComponent<engine::Image>();
    shell->sprite = engine::SpriteShapes::Circle(static_cast<int>(size));
    shell->color = shellColor;
    shell->raycastTarget = false;
    engine::RectTransform* yolk = UiKit::Element(scene, rt->transform(), "Yolk", Vector2(0.5f),
                                                 Vector2(0, -size * 0.1f), Vector2(size * 0.45f, size * 0.45f));
    auto* yolkImage = yolk->gameObject()->AddComponent<engine::Image>();
    yolkImage->sprite = engine::SpriteShapes::Circle(static_cast<int>(size * 0.45f));
    yolkImage->color = kYolk;
    yolkImage->raycastTarget = false;
    return rt;
}

GameObject* Manager(Scene& scene, Transform* managers, const char* name) { return scene.CreateGameObject(name, managers); }

// ---- Pause panel and settings popup ----

void BuildPauseAndSettings(Scene& scene, const RunScene::Refs& run, MenuUiObjects::Refs& refs) {
    // Build has already checked the pause menu and the canvas. The run's panel, texts and buttons
    // may be null, and the steps that depend on them are then left out.
    PauseMenuManager* pauseMenu = refs.pauseMenu;
    Transform* canvas = run.canvas;
    GameObject* panel = run.pausePanel;

    // The dimming background sits right under the pause panel, over the HUD.
    engine::RectTransform* bg = UiKit::Dimmer(scene, canvas, "PauseMenuBackground", kDim)->rectTransform();
    auto* bgGroup = bg->gameObject()->AddComponent<engine::CanvasGroup>();
    // The background was created last and would cover the panel. Taking over the panel's index
    // pushes the panel one place up: with the panel at 4, the background becomes 4 and the panel
    // 5.
    if (panel) bg->transform()->SetSiblingIndex(panel->transform()->GetSiblingIndex());
    bg->gameObject()->SetActive(false);
    pauseMenu->bgPauseMenu = bgGroup;

    // The pause panel gets room for its settings button under the resume button.
    if (panel) {
        // Half the new height is 390. The title moves to 230 and the resume button to 30, which
        // leaves the settings button, 150 high at -190, the band from -115 to -265.
        if (auto* rt = panel->GetComponent<engine::RectTransform>()) rt->SetSizeDelta(Vector2(800, 780));
        if (run.pausedText) run.pausedText->GetComponent<engine::RectTransform>()->SetAnchoredPosition(Vector2(0, 230));
        if (run.resumeButton)
            run.resumeButton->GetComponent<engine::RectTransform>()->SetAnchoredPosition(Vector2(0, 30));
        engine::Button* settings = TextButton(scene, panel->transform(), "SettingsButton_Gameplay", "Settings", "Settings",
                                              Vector2(0, -190), Vector2(480, 150), kOrange);
        // Starts switched off like the resume and close buttons; the pause manager holds the
        // object and decides when it appears.
        settings->gameObject()->SetActive(false);
        pauseMenu->settingsButton_Gameplay = settings->gameObject();
        // Listeners capture a Ref and test it at each tap instead of keeping the raw pointer, so
        // an empty one makes the tap do nothing. The other listeners in these builders follow the
        // same pattern.
        engine::Ref<PauseMenuManager> pm(pauseMenu);
        settings->onClick.AddPersistentListener([pm] { if (pm) pm->OnSettingsButtonClicked_Gameplay(); },
                                                "PauseMenuManager.OnSettingsButtonClicked_Gameplay");
    }
    if (run.resumeButton) run.resumeButton->gameObject()->SetActive(false);

    // The settings popup, above the pause panel.
    engine::RectTransform* popup = Card(scene, canvas, "SettingsPopup", Vector2(0, 40), Vector2(940, 1420));
    // Heights inside the card, which runs from 710 to -710: title 670 to 530, tabs 515 to 405,
    // page 380 to -500, close button -530 to -670. Changing one size means checking its
    // neighbours.
    Transform* p = popup->transform();
    StyledUi::Label(scene, p, "SettingsTitle", "Settings", 96, Vector2(0, 600), Vector2(860, 140), kBrown, "Settings",
                    true);
    // Stored twice on purpose: the pause manager opens and closes the popup, while refs carries it
    // to BuildMorePage, which hangs the reset dialog in it.
    refs.settingsPopup = popup->gameObject();
    pauseMenu->openedMenu = popup->gameObject();

    auto* tabs = popup->gameObject()->AddComponent<OpenedMenuManager>();
    tabs->activeTabColor = kDeepOrange;
    tabs->inactiveTabColor = kStraw;
    tabs->activeTextColor = kWhite;
    tabs->inactiveTextColor = kBrown;
    refs.tabs = tabs;
    // A row's position in the table is the tab's number everywhere below: its button, its page and
    // the index passed to OnTabButtonClicked. A new row also needs the loop limits and the page
    // refs extended.
    struct TabSpec {
        const char* name;
        const char* key;
        const char* english;
        const char* page;
    };
    const TabSpec specs[] = {{"Tab_Game", "TabGame", "Game", "SettingsPage_Game"},
                             {"Tab_Audio", "TabAudio", "Audio", "SettingsPage_Audio"},
                             {"Tab_More", "TabMore", "More", "SettingsPage_More"}};
    std::vector<GameObject*> pages;
    for (int i = 0; i < 3; ++i) {
        const Vector2 size(270, 110);
        // The centres fall at -290, 0 and 290; with tabs 270 wide, that leaves gaps of 20.
        engine::RectTransform* tab = UiKit::Element(scene, p, specs[i].name, Vector2(0.5f),
                                                    Vector2(-290.0f + 290.0f * static_cast<float>(i), 460), size);
        // The fill and the caption colour repeat the inactive pair given to the tab manager above,
        // so change them together.
        engine::Image* back = UiKit::RoundedImage(*tab->gameObject(), size, 36.0f, kStraw);
        auto* button = tab->gameObject()->AddComponent<engine::Button>();
        engine::Text* caption = StyledUi::Label(scene, tab->transform(), "Label", specs[i].english, 46, Vector2(0.0f),
                                                size, kBrown, specs[i].key, false, true);
        tabs->menuTabs.push_back({button, back, caption});
        engine::RectTransform* page =
            UiKit::Element(scene, p, specs[i].page, Vector2(0.5f), Vector2(0, -60), Vector2(860, 880));
        // Only the first page starts visible, so the pages never overlap before the first tap on a
        // tab.
        if (i > 0) page->gameObject()->SetActive(false);
        pages.push_back(page->gameObject());
    }
    // These follow the order of the table. The first two pages leave this builder empty, for the
    // caller to fill; BuildMorePage fills the third.
    refs.gamePage = pages[0]->GetComponent<engine::RectTransform>();
    refs.audioPage = pages[1]->GetComponent<engine::RectTransform>();
    refs.morePage = pages[2]->GetComponent<engine::RectTransform>();
    engine::Ref<OpenedMenuManager> tabsRef(tabs);
    // A second loop, because each listener needs the complete list of pages, which exists only
    // once the first loop has ended. The list and the index are captured by value, since the
    // locals are gone when a tap comes.
    for (int i = 0; i < 3; ++i) {
        std::vector<engine::Ref<GameObject>> pageRefs(pages.begin(), pages.end());
        tabs->menuTabs[static_cast<std::size_t>(i)].tabButton->onClick.AddPersistentListener(
            [tabsRef, pageRefs, i] {
                // The manager is told the tab number, and the pages are switched here. A tap on
                // the middle tab gives i = 1: page 1 goes on, pages 0 and 2 go off.
                if (tabsRef) tabsRef->OnTabButtonClicked(i);
                for (std::size_t k = 0; k < pageRefs.size(); ++k)
                    if (pageRefs[k]) pageRefs[k]->SetActive(static_cast<int>(k) == i);
            },
            "OpenedMenuManager.OnTabButtonClicked");
    }

    engine::Button* close = TextButton(scene, p, "SettingsCloseButton", "Close", "Close", Vector2(0, -600),
                                       Vector2(480, 140), kDeepOrange);
    close->gameObject()->SetActive(false);
    pauseMenu->closeButton = close->gameObject();
    // The earlier pm exists only inside the pause panel's branch; this one also serves the close
    // and main menu buttons when there is no panel.
    engine::Ref<PauseMenuManager> pm(pauseMenu);
    close->onClick.AddPersistentListener([pm] { if (pm) pm->OnCloseButtonClicked(); }, "PauseMenuManager.OnCloseButtonClicked");
    popup->gameObject()->SetActive(false);

    // The version line under the popup, shown with it: cream on a dark pill of its own, readable
    // over the dimmer whatever the scene behind it shows.
    engine::RectTransform* versionPill =
        UiKit::Element(scene, canvas, "VersionText", Vector2(0.5f, 0.0f), Vector2(0, 70), Vector2(300, 70));
    // A radius of 35 is half the height of 70, which makes the ends full half circles. The pill
    // takes no taps, so it cannot get in the way of the canvas under it.
    UiKit::RoundedImage(*versionPill->gameObject(), Vector2(300, 70), 35.0f, kVersionBacking)->raycastTarget = false;
    engine::Text* version = StyledUi::Label(scene, versionPill->transform(), "Label", "v1.0", 40, Vector2(0.0f),
                                            Vector2(300, 70), kCream, "");
    versionPill->gameObject()->AddComponent<VersionDisplay>()->versionText = version;
    versionPill->gameObject()->SetActive(false);
    // The pill is a child of the canvas and not of the popup, so hiding the popup does not hide
    // it. The pause manager needs its own reference to switch it.
    pauseMenu->versionText = versionPill->gameObject();

    // The main menu has its own entry point in the pause manager, apart from the one for settings
    // opened during a run.
    if (engine::Button* mainSettings = run.settingsButton) {
        mainSettings->onClick.AddPersistentListener([pm] { if (pm) pm->OnSettingsButtonClicked_MainMenu(); },
                                                    "PauseMenuManager.OnSettingsButtonClicked_MainMenu");
    }
}

// ---- The More page: the two pages of the terms and the reset of the progress ----

void BuildMorePage(Scene& scene, MenuUiObjects::Refs& refs) {
    // Needs morePage and settingsPopup from BuildPauseAndSettings, and the terms and reset
    // managers from Build, so it must run after both are set.
    Transform* more = refs.morePage->transform();
    engine::Ref<GDPRUIManager> terms(refs.terms);
    engine::Button* termsButton = TextButton(scene, more, "TermsButton", "TermsOfUse", "Terms of Use", Vector2(0, 330),
                                             Vector2(640, 130), kDeepGreen);
    termsButton->onClick.AddPersistentListener([terms] { if (terms) terms->OpenTerms(); }, "GDPRUIManager.OpenTerms");
    engine::Button* privacyButton = TextButton(scene, more, "PrivacyButton", "PrivacyPolicy", "Privacy Policy",
                                               Vector2(0, 180), Vector2(640, 130), kDeepGreen);
    privacyButton->onClick.AddPersistentListener([terms] { if (terms) terms->OpenPrivacy(); }, "GDPRUIManager.OpenPrivacy");
    // Sits near the foot of the page: between the privacy button's lower edge at 115 and this
    // one's upper edge at -295 lie 410 units of empty space, which keeps a slip of the finger off
    // it.
    engine::Button* resetButton = TextButton(scene, more, "ResetDataButton", "ResetData", "Reset progress",
                                             Vector2(0, -360), Vector2(640, 130), kDeepRed);

    // The dialog covers the whole popup over a dimmed card; it opens and closes with the shared
    // popup animation and leaves the pause to the settings popup it stands in.
    engine::RectTransform* holder = engine::RectTransform::Create(scene, "ResetDialog", refs.settingsPopup->transform());
    holder->StretchToParent();
    engine::RectTransform* dim = engine::RectTransform::Create(scene, "ResetDialogBackground", holder->transform());
    dim->StretchToParent();
    // Size and corner radius repeat those of the settings card, so the dimming ends exactly at its
    // rounded edge. Change them together.
    UiKit::RoundedImage(*dim->gameObject(), Vector2(940, 1420), 56.0f, kDim);
    auto* dimGroup = dim->gameObject()->AddComponent<engine::CanvasGroup>();
    dim->gameObject()->SetActive(false);
    engine::RectTransform* dialog = Card(scene, holder->transform(), "ResetConfirmationPanel", Vector2(0, 0),
                                         Vector2(900, 1000), kStraw);
    Transform* d = dialog->transform();
    StyledUi::Label(scene, d, "ResetTitle", "Reset progress", 80, Vector2(0, 390), Vector2(820, 120), kDeepRed,
                    "ResetData", true);
    engine::Text* warning = StyledUi::Label(scene, d, "ResetWarningText",
                                            "This deletes your scores and all hatched animals. Type RESET to confirm.",
                                            50, Vector2(0, 190), Vector2(800, 260), kBrown, "ResetWarning");
    engine::RectTransform* fieldRt =
        UiKit::Element(scene, d, "ResetInputField", Vector2(0.5f), Vector2(0, -20), Vector2(640, 130));
    UiKit::RoundedImage(*fieldRt->gameObject(), Vector2(640, 130), 30.0f, kWhite);
    auto* field = fieldRt->gameObject()->AddComponent<engine::InputField>();
    field->characterLimit = 20;
    engine::Text* typed =
        StyledUi::Label(scene, fieldRt->transform(), "Text", "", 64, Vector2(0.0f), Vector2(600, 120), kBrown, "");
    // Shares the place and size of the typed text, so the hint stands where the letters will
    // appear.
    engine::Text* placeholder = StyledUi::Label(scene, fieldRt->transform(), "Placeholder", "RESET", 64, Vector2(0.0f),
                                                Vector2(600, 120), Color(0.45f, 0.27f, 0.12f, 0.8f), "");
    field->textComponent = typed;
    field->placeholder = placeholder;
    engine::Button* confirm = TextButton(scene, d, "ConfirmResetButton", "Confirm", "Confirm", Vector2(0, -220),
                                         Vector2(560, 140), kDeepRed);
    engine::Button* cancel = TextButton(scene, d, "CancelResetButton", "Cancel", "Cancel", Vector2(0, -390),
                                        Vector2(560, 140), kDeepGreen);
    dialog->gameObject()->SetActive(false);

    ResetDataUIManager* reset = refs.resetData;
    reset->resetConfirmationPanel = dialog->gameObject();
    reset->deleteConfirmInput = field;
    reset->confirmResetButton = confirm;
    reset->cancelResetButton = cancel;
    reset->warningText = warning;

    // The animator sits on the holder, since a component on the dialog would be switched off
    // together with the object it has to open.
    auto* dialogAnimator = holder->gameObject()->AddComponent<PopupAnimatorNoUnpause>();
    dialogAnimator->popupObject = dialog->gameObject();
    dialogAnimator->bgCanvas = dimGroup;

    engine::Ref<ResetDataUIManager> r(reset);
    engine::Ref<PopupAnimatorNoUnpause> animator(dialogAnimator);
    // Opening starts the animation and then tells the manager; cancelling goes the other way
    // round, so the manager finishes its part before the dialog starts to close.
    resetButton->onClick.AddPersistentListener(
        [r, animator] {
            if (animator) animator->OpenPopup();
            if (r) r->ShowResetConfirmation();
        },
        "ResetDataUIManager.ShowResetConfirmation");
    confirm->onClick.AddPersistentListener([r] { if (r) r->OnConfirmResetClicked(); },
                                           "ResetDataUIManager.OnConfirmResetClicked");
    cancel->onClick.AddPersistentListener(
        [r, animator] {
            if (r) r->OnCancelResetClicked();
            if (animator) animator->ClosePopup();
        },
        "ResetDataUIManager.OnCancelResetClicked");
    // Closing the settings closes the dialog in it, so it does not stand open at the next visit.
    engine::Ref<GameObject> panel(dialog->gameObject());
    engine::Ref<GameObject> panelDim(dim->gameObject());
    // What Subscribe returns is kept on the reset manager, so the subscription belongs to the
    // component it serves. The objects are switched off directly, without the closing animation,
    // because the popup around them is going away anyway.
    reset->closeWithSettings = refs.pauseMenu->OnSettingsPopupClosed.Subscribe([r, panel, panelDim] {
        // Tests the dialog's own flag and not whether it is visible: the flag stays true under a
        // parent that is already switched off, so this works whether the popup was hidden before
        // or after the event.
        if (!panel || !panel->activeSelf()) return;
        if (r) r->HideResetConfirmation();
        panel->SetActive(false);
        if (panelDim) panelDim->SetActive(false);
    });
}

// ---- The terms popup and its link confirmation, on their own canvas ----

void BuildTerms(Scene& scene, GDPRUIManager& terms) {
    // A canvas of its own lets the terms lie over the whole run interface through its sorting
    // order, whatever is added to the run's canvas later.
    Transform* root = UiKit::ScreenCanvas(scene, "TermsCanvas", kTermsSortingOrder)->transform();
    engine::RectTransform* bg = UiKit::Dimmer(scene, root, "TermsBackground", kDim)->rectTransform();
    terms.bgCanvas = bg->gameObject()->AddComponent<engine::CanvasGroup>();
    bg->gameObject()->SetActive(false);

    engine::RectTransform* main = Card(scene, root, "TermsPopup", Vector2(0, 0), Vector2(920, 1060));
    EggBadge(scene, main->transform(), "TermsEgg", Vector2(0, 390), 150, kStraw);
    engine::RectTransform* textRt =
        UiKit::Element(scene, main->transform(), "TermsText", Vector2(0.5f), Vector2(0, 20), Vector2(800, 520));
    auto* text = textRt->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(54);
    text->SetAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
    // Rich text has to be on for link markup in the translated string to work as links instead of
    // showing as plain characters.
    text->SetRichText(true);
    text->color = kBrown;
    text->raycastTarget = true;  // the tap on a link
    AddLocalizedText(*textRt->gameObject(), "PleaseRead");
    // The button shares the object with the text, so a tap on the words reaches a clickable
    // component.
    textRt->gameObject()->AddComponent<engine::Button>();
    terms.gdprText = text;
    // The terms buttons get no listener here, unlike those of the settings; the manager receives
    // the buttons themselves.
    terms.acceptButton = TextButton(scene, main->transform(), "AcceptButton", "Accept", "Accept", Vector2(0, -390),
                                    Vector2(560, 160), kGreen);
    main->gameObject()->SetActive(false);
    terms.mainPopup = main->gameObject();

    // Created after the main card on the same canvas, so it draws over it when both are open.
    engine::RectTransform* confirm = Card(scene, root, "LinkConfirmPopup", Vector2(0, 0), Vector2(860, 700));
    Transform* c = confirm->transform();
    StyledUi::Label(scene, c, "OpenLinkTitle", "Leave the game?", 80, Vector2(0, 240), Vector2(780, 130), kBrown,
                    "OpenLinkTitle", true);
    StyledUi::Label(scene, c, "OpenLinkText", "This page opens in your browser.", 52, Vector2(0, 80), Vector2(760, 180),
                    kBrown, "OpenLinkText");
    terms.confirmButton = TextButton(scene, c, "OpenLinkButton", "Open", "Open", Vector2(0, -110), Vector2(520, 140),
                                     kOrange);
    terms.cancelButton = TextButton(scene, c, "CancelLinkButton", "Cancel", "Cancel", Vector2(0, -270),
                                    Vector2(520, 140), kGreen);
    confirm->gameObject()->SetActive(false);
    terms.confirmPopup = confirm->gameObject();
}

// ---- Splash and intro overlay ----

void BuildSplash(Scene& scene, SplashSequence& splash) {
    // Creation order is the layering here: first background, second background, logo, and the
    // input blocker on top of them all.
    Transform* root = UiKit::ScreenCanvas(scene, "SplashCanvas", kSplashSortingOrder)->transform();
    engine::RectTransform* first = UiKit::Dimmer(scene, root, "SplashFirstBg", kSun)->rectTransform();
    engine::RectTransform* second = UiKit::Dimmer(scene, root, "SplashSecondBg", kSky)->rectTransform();
    // A child of the second background, so the meadow appears and disappears with it.
    UiKit::Element(scene, second->transform(), "Meadow", Vector2(0.5f, 0.0f), Vector2(0, 300), Vector2(1400, 600))
        ->gameObject()
        ->AddComponent<engine::Image>()
        ->color = Color(0.55f, 0.8f, 0.4f, 1.0f);
    // Groups the egg and the title under one full-screen object, so the splash handles a single
    // logo.
    engine::RectTransform* logo = engine::RectTransform::Create(scene, "SplashLogo", root);
    logo->StretchToParent();
    EggBadge(scene, logo->transform(), "LogoEgg", Vector2(0, 180), 320);
    StyledUi::Label(scene, logo->transform(), "LogoTitle", "EGGFIELD", 150, Vector2(0, -200), Vector2(1000, 220),
                    kBrown, "");
    // Fully transparent, so it hides nothing when switched on; being last on the topmost canvas,
    // it meets taps before anything else does. It starts off.
    engine::RectTransform* blocker =
        UiKit::Dimmer(scene, root, "SplashInputBlocker", Color(0, 0, 0, 0))->rectTransform();
    blocker->gameObject()->SetActive(false);
    splash.firstBg = first->gameObject();
    splash.secondBg = second->gameObject();
    splash.logo = logo->gameObject();
    splash.inputBlocker = blocker->gameObject();
}

// Returns nothing: the SplashScale component on the overlay holds the two elements it works with.
// The curtain comes before the egg, so the egg, 420 by 546, stays visible in front of it.
void BuildIntro(Scene& scene) {
    Transform* root = UiKit::ScreenCanvas(scene, "IntroCanvas", kIntroSortingOrder)->transform();
    engine::RectTransform* overlay = engine::RectTransform::Create(scene, "IntroOverlay", root);
    overlay->StretchToParent();
    engine::RectTransform* curtain =
        UiKit::Dimmer(scene, overlay->transform(), "IntroCurtain", kCream)->rectTransform();
    engine::RectTransform* egg = EggBadge(scene, overlay->transform(), "IntroEgg", Vector2(0, 0), 420);
    auto* intro = overlay->gameObject()->AddComponent<SplashScale>();
    intro->firstElement = curtain;
    intro->secondElement = egg;
}

}  // namespace

MenuUiObjects::Refs MenuUiObjects::Build(Scene& scene, Transform* managers, const RunScene::Refs& run) {
    Refs refs;
    refs.pauseMenu = run.pauseMenu;
    // Without either of these there is nothing to attach the layer to. The caller then gets refs
    // with no managers, popup or pages set, so it must test a member before using it.
    if (!refs.pauseMenu || !run.canvas) {
        CustomLogger::Log("MenuUiObjects", "The run's canvas or pause menu is missing; no menu layer built.");
        return refs;
    }
    // Both managers must exist before the page builders run, because BuildMorePage copies these
    // pointers into its listeners; a manager assigned later would never reach them.
    refs.terms = Manager(scene, managers, "GDPRUIManager")->AddComponent<GDPRUIManager>();
    refs.resetData = Manager(scene, managers, "ResetDataUIManager")->AddComponent<ResetDataUIManager>();

    BuildPauseAndSettings(scene, run, refs);
    BuildMorePage(scene, refs);
    BuildTerms(scene, *refs.terms);
    return refs;
}

// Makes the two overlays shown ahead of the menu and returns the sequence for the caller to use.
// The start button is only switched off here, so the code that handles the terms has to switch it
// on again. With no start button in the run, that step is skipped.
SplashSequence* MenuUiObjects::BuildOpening(Scene& scene, Transform* managers, const RunScene::Refs& run) {
    auto* splash = Manager(scene, managers, "SplashSequence")->AddComponent<SplashSequence>();
    BuildIntro(scene);
    BuildSplash(scene, *splash);
    // The start button waits for the terms popup.
    if (run.startButton) run.startButton->gameObject()->SetActive(false);
    return splash;
}

}  // namespace game
