/*
 * Drives the language drop-down inside loaded scenes. SetUp writes a four-language table and makes
 * two sprites, Load builds the scene with AddMenu's objects beside the localisation managers, and
 * the tests then toggle the controller, pick values or open the list. The controller fills its
 * options when it is enabled, so a test that needs them switches it off and on again once the
 * table is there. The component pointers are set by AddMenu and belong to the scene of the latest
 * Load.
 */
#include "LocalizationFixture.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/localization/DropdownController.h"

namespace {

class LanguageMenuTest : public LocalizationFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because WriteAsset needs the folders it creates.
        LocalizationFixture::SetUp();
        // "he" has no native name in the language table.
        WriteAsset("defaultLocalization.csv", "Key,en,de,he,ar\nPlay,Play,Spielen,שחק,العب\n");
        // The checks compare sprite pointers, so two separate objects are enough and the pixels do
        // not matter.
        openSprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(2, 2), engine::Vector4(0.0f), "open");
        closedSprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(2, 2), engine::Vector4(0.0f), "closed");
    }

    // The drop-down as the menu authors it: caption, arrow, icon and template below it.
    void AddMenu(engine::Scene& s) {
        engine::RectTransform* root = engine::RectTransform::Create(s, "LanguageDropdown", nullptr);
        dropdown = root->gameObject()->AddComponent<engine::Dropdown>();
        caption = engine::RectTransform::Create(s, "Label", root->transform())->gameObject()->AddComponent<engine::Text>();
        dropdown->captionText = caption;
        // Label, Arrow, Icon and Template give the drop-down four children, the same number the
        // shipped menu has, so an open list stands out as a fifth.
        engine::RectTransform::Create(s, "Arrow", root->transform());
        engine::RectTransform::Create(s, "Icon", root->transform());
        engine::RectTransform::Create(s, "Template", root->transform())->gameObject()->SetActive(false);
        // The background has no parent, which keeps it out of the drop-down's child count.
        background = engine::RectTransform::Create(s, "Background", nullptr)->gameObject()->AddComponent<engine::Image>();
        controller = root->gameObject()->AddComponent<game::DropdownController>();
        controller->dropdown = dropdown;
        controller->backgroundImage = background;
        controller->openSprite = openSprite;
        controller->closedSprite = closedSprite;
    }

    // Collects one label per row of the open list, or nothing when no list hangs below the
    // drop-down. Child 0 of the content is not an option row, so counting starts at 1: four
    // options mean five children. A row without a text gives a null entry, which callers must
    // check.
    std::vector<engine::Text*> OpenListLabels() const {
        std::vector<engine::Text*> labels;
        engine::Transform* content = dropdown->transform()->Find("Dropdown List/Viewport/Content");
        if (!content) return labels;
        for (int i = 1; i < content->childCount(); ++i)
            labels.push_back(content->GetChild(i)->gameObject()->GetComponentInChildren<engine::Text>(true));
        return labels;
    }

    std::shared_ptr<engine::Sprite> openSprite, closedSprite;
    engine::Dropdown* dropdown = nullptr;
    engine::Text* caption = nullptr;
    engine::Image* background = nullptr;
    game::DropdownController* controller = nullptr;
};

TEST_F(LanguageMenuTest, ListsTheLanguagesSelectsTheCurrentOneAndAlignsForRightToLeft) {
    WriteSavedLanguage("ar");
    Load(true, [&](engine::Scene& s) {
        AddMenu(s);
        controller->gameObject()->SetActive(false);
    });
    // The menu opens after the table has loaded.
    controller->gameObject()->SetActive(true);
    ASSERT_EQ(dropdown->options.size(), 4u);
    EXPECT_EQ(dropdown->options[0].text, "English");
    EXPECT_EQ(dropdown->options[2].text, "he");
    EXPECT_EQ(dropdown->options[3].text, "العربية");
    // Options follow the table's columns en, de, he, ar, so the saved "ar" is index 3.
    EXPECT_EQ(dropdown->value(), 3);
    EXPECT_EQ(caption->text(), "العربية");
    EXPECT_EQ(caption->horizontalAlignment(), engine::HorizontalAlignment::Right);

    Frame();
    EXPECT_EQ(background->sprite, closedSprite);
    dropdown->Show();
    Frame();
    EXPECT_EQ(background->sprite, openSprite);
    const auto labels = OpenListLabels();
    ASSERT_EQ(labels.size(), 4u);
    // In the list "he" is aligned right like "ar", although its caption stays left once it is
    // chosen.
    const engine::HorizontalAlignment want[] = {engine::HorizontalAlignment::Left, engine::HorizontalAlignment::Left,
                                                engine::HorizontalAlignment::Right, engine::HorizontalAlignment::Right};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        ASSERT_NE(labels[i], nullptr);
        EXPECT_EQ(labels[i]->horizontalAlignment(), want[i]) << i;
    }
    dropdown->Hide();
    // The list leaves the drop-down at the end of the frame.
    Frame();
    // The first frame still ends with the list being removed; only the second one runs without it,
    // so the closed sprite is expected after that.
    Frame();
    EXPECT_EQ(background->sprite, closedSprite);
}

TEST_F(LanguageMenuTest, AChoiceChangesTheLanguageAndAnIndexOutsideTheListDoesNothing) {
    WriteSavedLanguage("ar");
    Load(true, [&](engine::Scene& s) { AddMenu(s); });
    // The controller was first enabled while the scene was loading, before the table was there, so
    // it has to be enabled again to get its options.
    controller->gameObject()->SetActive(false);
    controller->gameObject()->SetActive(true);
    log.lines.clear();
    dropdown->SetValue(1);
    EXPECT_TRUE(log.Contains("[DropdownController] Language changed to: de"));
    EXPECT_EQ(localization->currentLanguage, "de");
    EXPECT_EQ(SavedLanguage(), "de");
    EXPECT_EQ(caption->horizontalAlignment(), engine::HorizontalAlignment::Left);

    // Hebrew reads right to left but keeps a left caption.
    dropdown->SetValue(2);
    EXPECT_EQ(localization->currentLanguage, "he");
    EXPECT_EQ(caption->horizontalAlignment(), engine::HorizontalAlignment::Left);

    log.lines.clear();
    // Invoke hands the index straight to the listeners without going through SetValue. Valid
    // indices are 0 to 3, so 4 is the first one past the end.
    dropdown->onValueChanged.Invoke(4);
    dropdown->onValueChanged.Invoke(-1);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(localization->currentLanguage, "he");
}

TEST_F(LanguageMenuTest, WithoutManagerOrTableTheMenuStaysAsItWas) {
    Load(false, [&](engine::Scene& s) { AddMenu(s); });
    // The menu was enabled before the table loaded.
    EXPECT_TRUE(log.Contains("[DropdownController] Localization data not available yet."));
    EXPECT_TRUE(dropdown->options.empty());

    engine::Destroy(localization->gameObject());
    // The frame lets the removal take effect before the controller looks for the manager again.
    Frame();
    controller->gameObject()->SetActive(false);
    controller->gameObject()->SetActive(true);
    EXPECT_TRUE(log.Contains("[DropdownController] LocalizationManager instance is not available."));
}

}  // namespace
