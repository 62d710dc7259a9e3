/*
 * Fills the menu from LocalizationManager and sends the player's choice back to it. An option's
 * index is the only link between the two, so filling and choosing both rely on
 * GetAvailableLanguages keeping its order. The menu is filled on every enable; if no languages are
 * loaded by then, it stays as it was. Update polls whether the list is open, to swap the
 * background and align the labels.
 */
#include "game/localization/DropdownController.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/CustomLogger.h"
#include "game/localization/LocalizationManager.h"

namespace game {

namespace {
constexpr const char* kCaller = "DropdownController";

void Align(engine::Text& text, bool right) {
    text.SetAlignment(right ? engine::HorizontalAlignment::Right : engine::HorizontalAlignment::Left,
                      engine::VerticalAlignment::Middle);
}
}  // namespace

void DropdownController::OnEnable() { PopulateDropdown(); }

void DropdownController::PopulateDropdown() {
    LocalizationManager* localization = LocalizationManager::Instance.get();
    if (!localization) {
        CustomLogger::Log(kCaller, "LocalizationManager instance is not available.");
        return;
    }
    const std::vector<std::string> codes = localization->GetAvailableLanguages();
    if (codes.empty()) {
        CustomLogger::Log(kCaller, "Localization data not available yet.");
        return;
    }
    engine::Dropdown* menu = dropdown.get();
    if (!menu) return;
    // One option per code, so that an option's index is its code's index; a code without a
    // native name is shown as the code itself.
    std::vector<std::string> names;
    names.reserve(codes.size());
    for (const std::string& code : codes) {
        auto it = localization->languageNames.find(code);
        names.push_back(it != localization->languageNames.end() ? it->second : code);
    }
    // This runs again on each enable, so without clearing, the languages would be listed twice.
    menu->ClearOptions();
    menu->AddOptions(names);
    const auto current = std::find(codes.begin(), codes.end(), localization->currentLanguage);
    if (current != codes.end()) {
        // Setting the value with notification would run OnLanguageChosen once the listener is in
        // place, and so save the game and parse the table again just because the menu was enabled.
        menu->SetValueWithoutNotify(static_cast<int>(current - codes.begin()));
        menu->RefreshShownValue();
        AlignCaption(localization->currentLanguage);
    }
}

// The listener is added here and not in OnEnable, where each enable would add another and one
// choice would switch the language several times.
void DropdownController::Start() {
    if (engine::Dropdown* menu = dropdown.get())
        menu->onValueChanged.AddListener([this](int index) { OnLanguageChosen(index); });
}

void DropdownController::OnLanguageChosen(int index) {
    LocalizationManager* localization = LocalizationManager::Instance.get();
    if (!localization) return;
    const std::vector<std::string> codes = localization->GetAvailableLanguages();
    // The codes are fetched afresh, so the index is checked against the present list: with 27
    // codes, 0 to 26 pass.
    if (index < 0 || index >= static_cast<int>(codes.size())) return;
    const std::string code = codes[static_cast<std::size_t>(index)];
    CustomLogger::Log(kCaller, "Language changed to: " + code);
    localization->ChangeLanguage(code);
    AlignCaption(code);
}

void DropdownController::AlignCaption(const std::string& code) {
    engine::Dropdown* menu = dropdown.get();
    if (!menu) return;
    if (engine::Text* caption = menu->captionText.get()) Align(*caption, code == "ar" || code == "fa");
}

void DropdownController::Update() {
    engine::Dropdown* menu = dropdown.get();
    engine::Image* background = backgroundImage.get();
    if (!menu || !background) return;
    // The open list is one more child of the drop-down's object than its closed form has.
    const bool open = menu->transform()->childCount() > 4;
    // Closed, the object has four children and the test fails; the list makes five. Adding a child
    // to it in the scene would make the menu count as open all the time.
    if (open) {
        background->sprite = openSprite;
        AlignOpenListItems();
    } else {
        background->sprite = closedSprite;
    }
}

// Relies on Update having checked dropdown. A missing step on the path to the items ends the work
// quietly.
void DropdownController::AlignOpenListItems() {
    LocalizationManager* localization = LocalizationManager::Instance.get();
    if (!localization) return;
    engine::Transform* content = dropdown->transform()->Find("Dropdown List");
    if (content) content = content->Find("Viewport");
    if (content) content = content->Find("Content");
    if (!content) return;
    const std::vector<std::string> codes = localization->GetAvailableLanguages();
    std::size_t p = 0;
    // The first child is the item template.
    for (int i = 1; i < content->childCount(); ++i) {
        engine::Text* label = content->GetChild(i)->gameObject()->GetComponentInChildren<engine::Text>(true);
        // A child without a label uses up no code, so the labels stay paired with the codes in
        // order: the first label gets codes[0].
        if (!label || p >= codes.size()) continue;
        Align(*label, localization->IsRightToLeftLanguage(codes[p]));
        ++p;
    }
}

}  // namespace game
