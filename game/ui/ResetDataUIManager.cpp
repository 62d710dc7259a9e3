/*
 * Guards the reset of the save behind a typed word. The confirm handler compares the trimmed input
 * with the expected word and either switches the warning label to the error text or has
 * SaveManager do the reset. The label changes by localization key through the component that Awake
 * looks up, and both showing and hiding the confirmation restore the plain warning.
 */
#include "game/ui/ResetDataUIManager.h"

#include "engine/core/Singleton.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/base/CustomLogger.h"
#include "game/localization/LocalizedText.h"
#include "game/progression/SaveManager.h"

namespace game {

namespace {
constexpr const char* kCaller = "ResetDataUIManager";

std::string Trimmed(const std::string& s) {
    constexpr const char* kSpace = " \t\r\n\v\f";
    const auto first = s.find_first_not_of(kSpace);
    // A blank string has no first character to keep, and passing npos to substr would throw.
    // Otherwise " ab " gives first 1 and last 2, so two characters are kept.
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(kSpace);
    return s.substr(first, last - first + 1);
}
}  // namespace

void ResetDataUIManager::Awake() {
    if (!engine::ClaimSingletonIfEmpty(Instance, this)) return;
    if (warningText) localizedWarningText = warningText->GetComponent<LocalizedText>();
    else CustomLogger::Log(kCaller, "The warning text is not set on " + gameObject()->name() + ".");
}

void ResetDataUIManager::SetWarningKey(const std::string& key) {
    LocalizedText* localized = localizedWarningText.get();
    // Until Awake has found the component, or when the label has none, key changes are dropped.
    if (!localized) return;
    localized->localizationKey = key;
    localized->UpdateText();
}

void ResetDataUIManager::ShowResetConfirmation() {
    if (deleteConfirmInput) deleteConfirmInput->SetText("...");
    else CustomLogger::Log(kCaller, "The confirmation field is not set on " + gameObject()->name() + ".");
    SetWarningKey(kWarningKey);
}

void ResetDataUIManager::HideResetConfirmation() { SetWarningKey(kWarningKey); }

void ResetDataUIManager::OnConfirmResetClicked() {
    if (!deleteConfirmInput) {
        CustomLogger::Log(kCaller, "The confirmation field is not set on " + gameObject()->name() + ".");
        return;
    }
    // Only whitespace at the ends is forgiven; letter case and inner spaces must match. A mismatch
    // leaves the typed text in place for another try.
    if (Trimmed(deleteConfirmInput->text()) != kConfirmationWord) {
        SetWarningKey(kErrorKey);
        return;
    }
    SaveManager* save = SaveManager::Instance.get();
    if (!save) {
        CustomLogger::Log(kCaller, "SaveManager not found; nothing is reset.");
        return;
    }
    // Saves the fresh record, pushes it to the cloud, resumes and reloads the scene.
    save->ResetSaveData();
    HideResetConfirmation();
}

}  // namespace game
