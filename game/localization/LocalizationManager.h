#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/platform/SystemLanguage.h"

namespace game {

// Holds the interface texts of the current language, read from the CSV text resource with one
// column per language; chooses the language at start and switches it for the language menu.
class LocalizationManager : public engine::Component {
public:
    static inline engine::Ref<LocalizationManager> Instance;

    std::string csvUrl;           // not read by the game
    std::string currentLanguage;  // two-letter code
    std::map<std::string, std::string> localizedText;
    std::optional<std::string> csvRawData;
    std::vector<std::string> availableLanguages;
    std::string localFilePath;
    std::string fallbackCSVFileName = "defaultLocalization";
    // Raised after the table is loaded and after every language change. Static: handlers outlive
    // a scene reload until they remove themselves.
    static inline engine::Event<> OnLocalizationLoaded;
    std::map<std::string, std::string> languageNames;
    std::map<engine::SystemLanguage, std::string> systemLanguageToCodeMap;

    LocalizationManager();

    void Awake() override;
    void Start() override;

    std::string GetLocalizedValue(const std::string& key) const;
    std::string GetLocalizedValue(const std::string& key, const std::string& fallbackLanguage) const;
    std::vector<std::string> GetAvailableLanguages() const;
    std::vector<std::string> GetAvailableLanguageNames() const;
    bool IsRightToLeftLanguage(const std::string& langCode) const;
    void ChangeLanguage(const std::string& newLanguage);
    void UpdateAllLocalizedTexts();
    void UpdateAllLocalizedFonts();

    void ParseCSV(const std::string& csvText);
    void SaveCSVToCache(const std::string& data);
    bool LoadCSVFromCache();

private:
    engine::Routine LoadLocalizationData();
    // Right for Arabic and Persian, left otherwise; false when there is no alignment manager.
    bool AlignLongTexts() const;
    void LoadCSVFromFallback();
    void RefreshAllTexts();
};

}  // namespace game
