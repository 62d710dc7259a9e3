#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// The best score on the two texts of the 3D main menu.
class HighscoreDisplayMenu : public engine::Component {
public:
    static inline engine::Ref<HighscoreDisplayMenu> Instance;

    engine::Ref<engine::GameObject> highscoreText;
    engine::Ref<engine::GameObject> secondaryHighscoreText;

    void Awake() override;
    void Start() override;

    void CheckAndUpdateHighscore(float score);
    void CheckAndUpdateHighscore();

    // What both texts show.
    const std::string& shownText() const { return shown; }

private:
    void Show(float score);
    std::string shown;
    engine::Subscription bestScoreChanges;
};

}  // namespace game
