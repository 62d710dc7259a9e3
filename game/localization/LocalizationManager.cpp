/*
 * Holds the texts of one language at a time, looked up by key. Start settles the language from the
 * save or the device and then loads the table; ParseCSV picks that language's column and fills
 * localizedText. The raw table stays in csvRawData, so ChangeLanguage can parse it again for
 * another column without reading a file. Start-up and a language change both refresh the texts
 * before raising OnLocalizationLoaded, so listeners find the new state in place.
 */
#include "game/localization/LocalizationManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Scene.h"
#include "engine/core/Singleton.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"
#include "game/base/CustomLogger.h"
#include "game/localization/CsvText.h"
#include "game/localization/LanguageTable.h"
#include "game/localization/LocalizedText.h"
#include "game/localization/RTLTextManager.h"
#include "game/progression/SaveManager.h"

namespace game {

namespace {
constexpr const char* kCaller = "LocalizationManager";

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The text column of a code: the first header cell (after the key column) that names it. The
// header is meant to name each code once; with a repeated code the later columns keep their own
// place rather than shifting onto their neighbours' texts.
std::optional<std::size_t> ColumnOf(const std::vector<std::string>& headerCells, const std::string& code) {
    // Starts at 1 because cell 0 heads the keys: in "key,en,de" the code "de" gives 2.
    for (std::size_t i = 1; i < headerCells.size(); ++i)
        if (TrimText(headerCells[i]) == code) return i;
    return std::nullopt;
}
}  // namespace

LocalizationManager::LocalizationManager() {
    for (const auto& [code, name] : InterfaceLanguages()) languageNames.emplace(code, name);
    using engine::SystemLanguage;
    // Several device languages may share a code, as the three Chinese ones do. Azerbaijani and
    // Persian have names but no entry here, so they are reached by choice and not by detection.
    systemLanguageToCodeMap = {
        {SystemLanguage::English, "en"},    {SystemLanguage::German, "de"},
        {SystemLanguage::Polish, "pl"},     {SystemLanguage::Spanish, "es"},
        {SystemLanguage::French, "fr"},     {SystemLanguage::Italian, "it"},
        {SystemLanguage::Russian, "ru"},    {SystemLanguage::Korean, "ko"},
        {SystemLanguage::Japanese, "ja"},   {SystemLanguage::Portuguese, "pt"},
        {SystemLanguage::Turkish, "tr"},    {SystemLanguage::Dutch, "nl"},
        {SystemLanguage::Danish, "da"},     {SystemLanguage::ChineseSimplified, "zh"},
        {SystemLanguage::Chinese, "zh"},    {SystemLanguage::ChineseTraditional, "zh"},
        {SystemLanguage::Czech, "cs"},      {SystemLanguage::Hungarian, "hu"},
        {SystemLanguage::SerboCroatian, "hr"}, {SystemLanguage::Romanian, "ro"},
        {SystemLanguage::Slovak, "sk"},     {SystemLanguage::Slovenian, "sl"},
        {SystemLanguage::Swedish, "sv"},    {SystemLanguage::Norwegian, "no"},
        {SystemLanguage::Finnish, "fi"},    {SystemLanguage::Indonesian, "id"},
        {SystemLanguage::Arabic, "ar"},
    };
}

void LocalizationManager::Awake() {
    if (!engine::ClaimSingleton(Instance, this)) return;
    localFilePath = engine::DataFolder::Combine("localization.csv");
}

void LocalizationManager::Start() {
    // A copy that lost the claim is on its way out and must not load or announce anything.
    if (Instance.get() != this) return;
    SaveManager* save = SaveManager::Instance.get();
    if (save) currentLanguage = save->currentSaveData.settings.language;
    // An empty setting means that no language has been stored yet; a stored one is kept and the
    // device is not asked.
    if (currentLanguage.empty()) {
        const engine::SystemLanguage device = engine::PlatformBridge::Current().GetSystemLanguage();
        std::string code = "en";
        if (auto it = systemLanguageToCodeMap.find(device); it != systemLanguageToCodeMap.end() &&
                                                            languageNames.count(it->second))
            code = it->second;
        currentLanguage = code;
        // Stored at once, so the next start takes the language from the save even if the device's
        // language has changed.
        if (save) {
            save->currentSaveData.settings.language = code;
            save->SaveGame();
        } else {
            CustomLogger::Log(kCaller, "SaveManager instance not found when trying to save detected language.");
        }
    }
    StartCoroutine(LoadLocalizationData());
}

engine::Routine LocalizationManager::LoadLocalizationData() {
    LoadCSVFromFallback();
    // A saved right-to-left language aligns the long texts from the first frame, not only after
    // a change of language.
    AlignLongTexts();
    // Raised even when the file was not found, so listeners must cope with an empty table.
    OnLocalizationLoaded.Raise();
    co_return;
}

void LocalizationManager::LoadCSVFromFallback() {
    const std::optional<std::string> text = engine::Resources::LoadText(fallbackCSVFileName);
    if (!text) {
        CustomLogger::Log(kCaller, "Fallback localization file not found in Resources.");
        return;
    }
    // Kept before parsing because ChangeLanguage and the lookup with a fallback language read the
    // raw text later.
    csvRawData = *text;
    ParseCSV(*csvRawData);
    UpdateAllLocalizedTexts();
    CustomLogger::Log(kCaller, "Loaded localization data from fallback file.");
}

// Both results are cleared first, so a table that is too short leaves them empty and lookups
// return their keys. With "de" current, the lines "key,en,de" and "play,Play,Spielen" select
// column 2 and store "Spielen" under "play".
void LocalizationManager::ParseCSV(const std::string& csvText) {
    localizedText.clear();
    availableLanguages.clear();
    // Splitting at line feeds leaves a carriage return on the last cell of a line; the trimming of
    // codes and texts removes it.
    const std::vector<std::string> lines = SplitText(csvText, "\n", false);
    if (lines.size() < 2) {
        CustomLogger::Log(kCaller, "CSV does not contain enough data.");
        return;
    }
    const std::vector<std::string> header = SplitCSVLine(lines[0]);
    for (std::size_t i = 1; i < header.size(); ++i) {
        std::string code = TrimText(header[i]);
        // A repeated code is listed once, so the menu does not show the language twice.
        if (!Contains(availableLanguages, code)) availableLanguages.push_back(std::move(code));
    }
    if (availableLanguages.empty()) {
        // Nothing to choose from: the table stays empty and the language as it was.
        CustomLogger::Log(kCaller, "CSV header names no language.");
        return;
    }
    if (!Contains(availableLanguages, currentLanguage)) {
        CustomLogger::Log(kCaller, "Current language not found. Falling back to " + availableLanguages.front());
        // Changes the language in memory; the saved setting is not touched here.
        currentLanguage = availableLanguages.front();
    }
    // Cannot be empty: the current language is now in a list built from these same trimmed header
    // cells.
    const std::size_t column = *ColumnOf(header, currentLanguage);
    for (std::size_t l = 1; l < lines.size(); ++l) {
        // emplace keeps the first row of a repeated key, which is also the row the fallback lookup
        // below returns.
        if (auto row = KeyedRow(lines[l], column)) localizedText.emplace(std::move(row->first), std::move(row->second));
    }
}

// An unknown key comes back as itself, so a missing text shows up on screen under its key.
std::string LocalizationManager::GetLocalizedValue(const std::string& key) const {
    auto it = localizedText.find(key);
    return it != localizedText.end() ? it->second : key;
}

// Helps with rows too short for the current column: "play,Play" has no cell for "de" in column 2
// but gives "Play" for "en" in column 1. A text that is present but empty is returned as it is.
// The fallback path splits the whole raw table again on each call, so it costs far more than a
// normal lookup.
std::string LocalizationManager::GetLocalizedValue(const std::string& key, const std::string& fallbackLanguage) const {
    if (auto it = localizedText.find(key); it != localizedText.end()) return it->second;
    if (!csvRawData || !Contains(availableLanguages, fallbackLanguage)) return key;
    const std::vector<std::string> nonEmpty = SplitText(*csvRawData, "\n", false);
    if (nonEmpty.empty()) return key;
    const std::optional<std::size_t> column = ColumnOf(SplitCSVLine(nonEmpty.front()), fallbackLanguage);
    if (!column) return key;
    // Cells by the table's own splitter, so quoted texts with commas come back whole.
    for (const std::string& line : SplitText(*csvRawData, "\n", true)) {
        if (auto row = KeyedRow(line, *column); row && row->first == key) return row->second;
    }
    return key;
}

std::vector<std::string> LocalizationManager::GetAvailableLanguages() const { return availableLanguages; }

std::vector<std::string> LocalizationManager::GetAvailableLanguageNames() const {
    std::vector<std::string> names;
    // Codes without a name are skipped, so the result can be shorter than GetAvailableLanguages
    // and its indexes need not match.
    for (const std::string& code : availableLanguages)
        if (auto it = languageNames.find(code); it != languageNames.end()) names.push_back(it->second);
    return names;
}

bool LocalizationManager::IsRightToLeftLanguage(const std::string& langCode) const {
    return langCode == "ar" || langCode == "he" || langCode == "fa";
}

void LocalizationManager::ChangeLanguage(const std::string& newLanguage) {
    // Before a table is loaded the list is empty, so every change is refused and nothing is saved.
    if (!Contains(availableLanguages, newLanguage)) {
        CustomLogger::Log(kCaller, "Language not supported: " + newLanguage);
        return;
    }
    // Must be set before ParseCSV, which reads it to choose the column.
    currentLanguage = newLanguage;
    if (SaveManager* save = SaveManager::Instance.get()) {
        save->currentSaveData.settings.language = newLanguage;
        save->SaveGame();
    }
    ParseCSV(csvRawData.value_or(std::string()));
    UpdateAllLocalizedTexts();
    UpdateAllLocalizedFonts();
    if (!AlignLongTexts()) CustomLogger::Log(kCaller, "RTLTextManager instance not found; text alignment left unchanged.");
    OnLocalizationLoaded.Raise();
}

bool LocalizationManager::AlignLongTexts() const {
    RTLTextManager* rtl = RTLTextManager::Instance.get();
    // False means that there was no manager to align; ChangeLanguage logs this, while start-up
    // passes over it.
    if (!rtl) return false;
    if (currentLanguage == "ar" || currentLanguage == "fa")
        rtl->SetRTL();
    else
        rtl->SetLTR();
    return true;
}

void LocalizationManager::RefreshAllTexts() {
    engine::Scene* s = scene();
    // Without a scene there are no texts to search for.
    if (!s) return;
    for (LocalizedText* text : s->FindObjectsOfType<LocalizedText>(true)) text->UpdateText();
}

void LocalizationManager::UpdateAllLocalizedTexts() { RefreshAllTexts(); }

void LocalizationManager::UpdateAllLocalizedFonts() { RefreshAllTexts(); }

void LocalizationManager::SaveCSVToCache(const std::string& data) {
    try {
        // The throw sends a failed write down the same path as an exception from the call, so both
        // end in one log line and the caller is not told.
        if (!engine::Files::WriteAllTextAtomic(localFilePath, data)) throw std::runtime_error("the file could not be written");
        CustomLogger::Log(kCaller, "Localization data saved to cache at: " + localFilePath);
    } catch (const std::exception& e) {
        CustomLogger::Log(kCaller, std::string("Error saving CSV to cache: ") + e.what());
    }
}

// Replaces the current table only when the file could be read; otherwise the loaded texts stay.
// True means the file was read, even if ParseCSV found too little in it. OnLocalizationLoaded is
// not raised here.
bool LocalizationManager::LoadCSVFromCache() {
    if (engine::Files::Exists(localFilePath)) {
        if (std::optional<std::string> text = engine::Files::ReadAllText(localFilePath)) {
            csvRawData = std::move(*text);
            ParseCSV(*csvRawData);
            UpdateAllLocalizedTexts();
            CustomLogger::Log(kCaller, "Loaded localization data from cache.");
            return true;
        }
    }
    CustomLogger::Log(kCaller, "No cached localization data found.");
    return false;
}

}  // namespace game
