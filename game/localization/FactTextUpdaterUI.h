#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class TextToTextureGenerator;

// Shows the day's fact and its header in the current language whenever its panel is enabled.
class FactTextUpdaterUI : public engine::Component {
public:
    engine::Ref<TextToTextureGenerator> generator;
    engine::Ref<engine::Text> headerTextUI;
    engine::Ref<engine::Text> factTextUI;

    void OnEnable() override;
};

}  // namespace game
