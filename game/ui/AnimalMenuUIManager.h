#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

// Brings the collection list up to date whenever it becomes active: each entry's hatch panel and
// the best score.
class AnimalMenuUIManager : public engine::Component {
public:
    engine::Ref<engine::Text> highScoreText;

    void OnEnable() override;
    void UpdateMenuPanels();
};

}  // namespace game
