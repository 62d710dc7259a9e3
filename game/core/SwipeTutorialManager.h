#pragma once
#include "engine/core/Component.h"

namespace game {

// The first-run swipe hint: the game freezes shortly after steering starts until a new touch,
// which records the hint as seen. On later runs the manager removes itself at once.
class SwipeTutorialManager : public engine::Component {
public:
    static inline engine::Ref<SwipeTutorialManager> Instance;

    engine::Ref<engine::GameObject> tutorialPanel;
    bool isTutorialActive = false;

    void Awake() override;
    void Update() override;

    void ShowSwipeTutorial();
    void ShowTutorial();

private:
    void DismissTutorial();
};

}  // namespace game
