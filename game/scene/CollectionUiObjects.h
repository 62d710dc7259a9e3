#pragma once
#include "engine/core/Scene.h"
#include "game/scene/LocalizationObjects.h"
#include "game/scene/RunScene.h"

namespace game {

// The animal collection's menus in the game scene: the collection button of the main menu, the
// list popup with one entry per animal and the best score, the close-up view with its curved texts
// and a turntable model of every animal shown through its own camera, and the menu's newspaper
// that opens the fact of the day. Call it after the animal collection and the localisation are
// built: the newspaper shows the localisation's fact picture and opens its fact panel.
class CollectionUiObjects {
public:
    static constexpr float kCloseUpStageZ = -5000.0f;  // far from the field and every other camera

    static void Build(engine::Scene& scene, const RunScene::Refs& run, const LocalizationRefs& localization);
};

}  // namespace game
