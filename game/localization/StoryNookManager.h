#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

// Fills the story panel with the short story in the current language, falling back to English.
class StoryNookManager : public engine::Component {
public:
    static constexpr const char* StoryResourceName = "storyNookTranslations";

    engine::Ref<engine::Text> storyText;

    void OnEnable() override;

    // The story string stored under the quoted code: a plain scan, not a JSON parser; only
    // backslash-n and backslash-quote are decoded.
    static std::optional<std::string> ExtractTranslation(std::string_view json, std::string_view languageCode);
};

}  // namespace game
