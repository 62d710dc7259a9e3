/*
 * Creates the localization managers, the fact and story panels and the language menu, and marks
 * the scene's texts for translation. BuildLocalization makes the managers first, because
 * BuildPanels links its panels to the fact picture and the right-to-left manager through the
 * shared LocalizationRefs. Panels and menu are built only when the options give them a parent.
 * Fixed labels get a LocalizedText with a key, while the fact and story texts are handed to the
 * components that manage them.
 */
#include "game/scene/LocalizationObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/text/FontCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "game/localization/DropdownController.h"
#include "game/localization/FactTextUpdaterUI.h"
#include "game/localization/FontManager.h"
#include "game/localization/LanguageTable.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/LocalizedText.h"
#include "game/localization/RTLTextManager.h"
#include "game/localization/StoryNookManager.h"
#include "game/localization/TextToTextureGenerator.h"
#include "game/scene/StyledUi.h"
#include "game/scene/UiPalette.h"
#include "game/ui/DropdownHapticController.h"
#include "game/ui/PopupAnimator.h"

namespace game {

namespace {
using engine::Color;
using engine::UiKit;
using engine::Vector2;
using palette::kBrown;

// Header faces per script: a display cut for Latin, Cyrillic and Greek, Kufi for Arabic script;
// the CJK families have no display cut and keep their body face.
const char* HeaderFamilyFor(const std::string& code) {
    // Codes are compared whole: "ja" gets the same family as its body text, while a code not
    // listed here, such as "ru", falls through to the display face.
    if (code == "ar" || code == "fa") return "Noto Kufi Arabic";
    if (code == "ja" || code == "ko" || code == "zh") return engine::FontCatalog::FamilyForLanguage(code);
    return "Noto Sans Display";
}

engine::RectTransform* Panel(engine::Scene& scene, engine::Transform* parent, const std::string& name, Vector2 size) {
    engine::Image* image =
        UiKit::Rounded(scene, parent, name, Vector2(0.5f), Vector2(0.0f), size, Color(1.0f, 0.97f, 0.9f, 0.97f), 48.0f);
    return image->rectTransform();
}

// A close button at the panel's foot that hides the panel, or does what it is given instead.
void AddCloseButton(engine::Scene& scene, engine::RectTransform& panel, std::function<void()> close = {},
                    const std::string& binding = "Panel.SetActive(false)") {
    // Anchored to the middle of the panel's bottom edge and raised by 110, so it keeps its place
    // at the foot whatever the panel's height.
    engine::Image* face = UiKit::Rounded(scene, panel.transform(), "CloseButton", Vector2(0.5f, 0.0f), Vector2(0, 110),
                                         Vector2(420, 150), palette::kOrange, 40.0f);
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    StyledUi::Label(scene, face->transform(), "Label", "", 60, Vector2(0.0f), Vector2(420, 150), palette::kWhite,
                    "Close", false, true);
    engine::Ref<engine::GameObject> target = panel.gameObject();
    // Used only when the caller gave no action. The reference is tested at the click, not here,
    // since the panel may be gone by then.
    if (!close) close = [target] { if (target) target->SetActive(false); };
    // The binding is a text that names the action. A caller with its own close action should pass
    // a matching one, or the default would describe something else.
    button->onClick.AddPersistentListener(std::move(close), binding);
}

// Appends one body and header pair per interface language, so calling it twice on the same manager
// would list the languages twice. The menu font is set once, outside the loop, and doesn't depend
// on the language.
void AddFonts(FontManager& fonts) {
    engine::FontCatalog& catalog = engine::FontCatalog::Shared();
    fonts.menuFont = catalog.GetFontAsset("Noto Sans Display");
    for (const auto& [code, name] : InterfaceLanguages()) {
        LanguageFontPair pair(code, name);
        pair.fontAsset = catalog.GetFontAsset(engine::FontCatalog::FamilyForLanguage(code));
        pair.headerFontAsset = catalog.GetFontAsset(HeaderFamilyFor(code));
        fonts.languageFonts.push_back(std::move(pair));
    }
}

// Needs refs.rtl and refs.factPicture filled in beforehand: rtl is used without a check, and the
// fact panel copies factPicture as it stands now. Fills in factPopup, factPanel and storyPanel.
void BuildPanels(engine::Scene& scene, engine::Transform* canvas, engine::Transform* startButton,
                 LocalizationRefs& refs) {
    const Color ink(0.3f, 0.18f, 0.08f, 1.0f);
    // The fact of the day opens and closes with the shared popup animation over a dimmed, paused
    // menu.
    engine::RectTransform* factPopup = engine::RectTransform::Create(scene, "FactOfTheDayPopup", canvas);
    factPopup->StretchToParent();
    engine::RectTransform* dim = engine::RectTransform::Create(scene, "FactOfTheDayBackground", factPopup->transform());
    dim->StretchToParent();
    dim->gameObject()->AddComponent<engine::Image>()->color = Color(0.12f, 0.08f, 0.04f, 0.6f);
    auto* dimGroup = dim->gameObject()->AddComponent<engine::CanvasGroup>();
    // The dimmed background and the panel start hidden, but their common parent stays active, as
    // it carries the animator that has to open them.
    dim->gameObject()->SetActive(false);
    engine::RectTransform* facts = Panel(scene, factPopup->transform(), "FactOfTheDayPanel", Vector2(920, 1100));
    engine::Text* factHeader = UiKit::Label(scene, facts->transform(), "FactHeaderText", "", 80, Vector2(0.5f),
                                            Vector2(0, 400), Vector2(840, 160), ink);
    engine::Text* factText = UiKit::Label(scene, facts->transform(), "FactText", "", 58, Vector2(0.5f), Vector2(0, 40),
                                          Vector2(820, 520), ink);
    auto* factAnimator = factPopup->gameObject()->AddComponent<PopupAnimator>();
    refs.factPopup = factAnimator;
    factAnimator->popupObject = facts->gameObject();
    factAnimator->bgCanvas = dimGroup;
    engine::Ref<PopupAnimator> closeFacts = factAnimator;
    // Closing goes through the animator, which holds both the panel and the background. The
    // default action would switch off the panel alone and leave the dimming over the menu.
    AddCloseButton(scene, *facts, [closeFacts] { if (closeFacts) closeFacts->ClosePopup(); }, "PopupAnimator.ClosePopup");
    refs.factPanel = facts->gameObject()->AddComponent<FactTextUpdaterUI>();
    refs.factPanel->generator = refs.factPicture;
    refs.factPanel->headerTextUI = factHeader;
    refs.factPanel->factTextUI = factText;
    facts->gameObject()->SetActive(false);

    engine::RectTransform* story = Panel(scene, canvas, "StoryPanel", Vector2(960, 1500));
    engine::Text* title = UiKit::Label(scene, story->transform(), "StoryTitleText", "", 90, Vector2(0.5f),
                                       Vector2(0, 600), Vector2(860, 160), ink);
    // Only the title has a fixed key. The story text below gets no LocalizedText and is given to
    // the StoryNookManager instead.
    AddLocalizedText(*title->gameObject(), "StoryTitle", true);
    engine::Text* storyText = UiKit::Label(scene, story->transform(), "StoryText", "", 50, Vector2(0.5f),
                                           Vector2(0, 60), Vector2(840, 900), ink);
    AddCloseButton(scene, *story);
    refs.storyPanel = story->gameObject()->AddComponent<StoryNookManager>();
    refs.storyPanel->storyText = storyText;
    story->gameObject()->SetActive(false);
    // Its way in stands under the title and goes and comes with the start button.
    if (startButton) {
        engine::Button* open = StyledUi::MakeButton(scene, startButton, "StoryButton", "Story", Vector2(0, 1210),
                                                    Vector2(300, 100), Color(0.55f, 0.36f, 0.62f, 1.0f), "StoryTitle");
        // The story opens and closes by plain activation, without the animator and dimming of the
        // fact popup.
        engine::Ref<engine::GameObject> panel = story->gameObject();
        open->onClick.AddPersistentListener([panel] { if (panel) panel->SetActive(true); }, "StoryPanel.SetActive(true)");
    }

    // The long texts read from the right in Arabic and Persian.
    refs.rtl->textElements.push_back(factText);
    // Just the two long body texts are listed; the fact header and the story title are left out.
    refs.rtl->textElements.push_back(storyText);
}

// A globe: a ring with its equator and a meridian, white to be tinted.
std::shared_ptr<engine::Sprite> GlobeSprite(int size) {
    // Every pixel starts as opaque white and the loop rewrites only the alpha byte. Colour stays
    // white even where the globe is transparent, so tinting works and smoothed edges don't pick up
    // a dark fringe.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 255);
    const float r = static_cast<float>(size) * 0.5f;
    // For size 70, r is 35 and the stroke 4.9 wide. The rim then runs along radius 30.1 and ends
    // near 32.6, which leaves a small clear margin inside the texture.
    const float line = static_cast<float>(size) * 0.07f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The half moves the sample to the pixel's centre and keeps the globe symmetric: at
            // size 70, columns 34 and 35 give dx of -0.5 and 0.5.
            const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            const float d = std::hypot(dx, dy);
            // Distance to the nearest stroke: the rim, the equator, the central meridian, and an
            // ellipse for the side meridians.
            float stroke = std::abs(d - (r - line));
            // The inner lines count only inside the rim, otherwise the equator and the meridian
            // would run on to the texture's edge. Dividing dx by 0.5 makes the ellipse half as
            // wide as the rim: at size 70 it crosses the equator 15.05 from the centre. It also
            // doubles distances along x, so the side meridians look thinner there.
            if (d < r - line) {
                stroke = std::min({stroke, std::abs(dy), std::abs(dx),
                                   std::abs(std::hypot(dx / 0.5f, dy) - (r - line))});
            }
            // Turns distance into coverage with an edge one pixel wide. With a stroke of 4.9,
            // alpha is full up to 1.95 from the line's middle, one half at 2.45 and zero from 2.95
            // on.
            const float alpha = std::clamp(line * 0.5f - stroke + 0.5f, 0.0f, 1.0f);
            rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3] = static_cast<std::uint8_t>(alpha * 255.0f);
        }
    }
    auto texture = std::make_shared<engine::Texture2D>(size, size, std::move(rgba));
    // Clamping keeps filtering at the border from mixing in pixels of the opposite edge.
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    return engine::Sprite::Create(texture, engine::Vector4(0.0f), "Globe");
}

// Builds the heading and the dropdown under the given parent and leaves the controller in
// refs.languageMenu. The dropdown, its background and the controller share one object.
void BuildLanguageMenu(engine::Scene& scene, engine::Transform* parent, LocalizationRefs& refs) {
    const Color ink(0.2f, 0.2f, 0.25f, 1.0f);
    engine::Text* heading =
        UiKit::Label(scene, parent, "LanguageLabel", "", 56, Vector2(0.5f), Vector2(0, 45), Vector2(700, 80), kBrown);
    AddLocalizedText(*heading->gameObject(), "Language");

    engine::RectTransform* root =
        UiKit::Element(scene, parent, "LanguageDropdown", Vector2(0.5f), Vector2(0, -70), Vector2(700, 130));
    auto* background = root->gameObject()->AddComponent<engine::Image>();
    background->type = engine::Image::Type::Sliced;
    // Both shapes have the size of the dropdown and differ only in corner radius, 40 closed and 12
    // open. The controller receives the two so that it can exchange them on the background, which
    // starts with the closed one.
    auto closed = engine::SpriteShapes::RoundedRectangle(700, 130, 40.0f);
    auto open = engine::SpriteShapes::RoundedRectangle(700, 130, 12.0f);
    background->sprite = closed;
    auto* dropdown = root->gameObject()->AddComponent<engine::Dropdown>();
    dropdown->itemTextColor = ink;
    dropdown->itemFontSize = 52.0f;
    dropdown->itemHeight = 110.0f;
    // Room for seven rows of 110. Change it together with itemHeight, or the list will end in the
    // middle of a row.
    dropdown->listHeight = 770.0f;
    // Four children when closed: caption, arrow, globe and the list template; the open list is
    // a fifth.
    // Caption between the globe on the left and the arrow on the right.
    engine::Text* caption =
        UiKit::Label(scene, root->transform(), "Label", "", 56, Vector2(0.5f), Vector2(0, 0), Vector2(460, 120), ink);
    dropdown->captionText = caption;
    // The caption is 460 wide in a box of 700, which leaves 120 at each end for the arrow here and
    // the globe below. A wider caption would run into them.
    engine::RectTransform* arrow =
        UiKit::Element(scene, root->transform(), "Arrow", Vector2(1.0f, 0.5f), Vector2(-60, 0), Vector2(50, 40));
    auto* arrowImage = arrow->gameObject()->AddComponent<engine::Image>();
    arrowImage->sprite = engine::SpriteShapes::Arrow(50, 40);
    arrowImage->color = ink;
    // The arrow, like the globe below, takes no pointer hits, so a tap on it reaches the dropdown
    // behind it.
    arrowImage->raycastTarget = false;
    arrow->transform()->SetLocalEulerAngles(engine::Vector3(0, 0, -90));
    engine::RectTransform* globe =
        UiKit::Element(scene, root->transform(), "Icon", Vector2(0.0f, 0.5f), Vector2(70, 0), Vector2(70, 70));
    auto* globeImage = globe->gameObject()->AddComponent<engine::Image>();
    globeImage->sprite = GlobeSprite(70);
    globeImage->color = Color(0.2f, 0.45f, 0.75f, 1.0f);
    globeImage->raycastTarget = false;
    // An empty, inactive object that only holds the template's place among the children; no
    // pointer to it is kept.
    UiKit::Element(scene, root->transform(), "Template", Vector2(0.5f), Vector2(0.0f), Vector2(0.0f))
        ->gameObject()
        ->SetActive(false);

    root->gameObject()->AddComponent<DropdownHapticController>();
    refs.languageMenu = root->gameObject()->AddComponent<DropdownController>();
    refs.languageMenu->dropdown = dropdown;
    refs.languageMenu->backgroundImage = background;
    refs.languageMenu->openSprite = open;
    refs.languageMenu->closedSprite = closed;
}
}  // namespace

// Attaches the key and the two font flags without writing any text itself. It doesn't look for an
// existing LocalizedText, so call it once per object.
LocalizedText* AddLocalizedText(engine::GameObject& textObject, const std::string& key, bool isHeaderText,
                                bool isMenuText) {
    auto* localized = textObject.AddComponent<LocalizedText>();
    localized->localizationKey = key;
    localized->isHeaderText = isHeaderText;
    localized->isMenuText = isMenuText;
    return localized;
}

// The order matters: the managers and the fact picture come before the panels that link to them.
// What is skipped for want of a canvas or a menu parent keeps its initial value in the returned
// refs, so callers should check those before use.
LocalizationRefs BuildLocalization(engine::Scene& scene, const LocalizationSceneOptions& options) {
    LocalizationRefs refs;
    refs.localization = scene.CreateGameObject("LocalizationManager", options.managers)->AddComponent<LocalizationManager>();
    refs.fonts = scene.CreateGameObject("FontManager", options.managers)->AddComponent<FontManager>();
    AddFonts(*refs.fonts);
    refs.rtl = scene.CreateGameObject("RTLTextManager", options.managers)->AddComponent<RTLTextManager>();

    refs.factPicture = scene.CreateGameObject("TextToTextureGenerator", options.managers)->AddComponent<TextToTextureGenerator>();
    // A starting font and header, so the generator has both before any language is applied.
    refs.factPicture->font = engine::FontCatalog::Shared().DefaultFontAsset();
    refs.factPicture->headerText = TextToTextureGenerator::DefaultHeader;
    refs.factPicture->targetMaterial = options.factMaterial;

    if (options.canvas) BuildPanels(scene, options.canvas, options.startButton, refs);
    if (options.languageMenuParent) BuildLanguageMenu(scene, options.languageMenuParent, refs);

    // Texts made by other builders and collected in the options. Entries without a text object are
    // passed over.
    for (const SceneText& t : options.texts)
        if (t.text) AddLocalizedText(*t.text->gameObject(), t.key, t.header, t.menu);
    return refs;
}

}  // namespace game
