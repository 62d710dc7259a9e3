#pragma once
#include "engine/core/Scene.h"

namespace engine {
class Button;
}

namespace game {

class RatingUIManager;

// The outside services of the game scene: the start-up sequence, consent and ad mediation, ad
// revenue, crash reports, the in-app review, share, support desk and leaderboard managers, and
// the rating popup on its own canvas, wired to the run's RatingUIManager. Call it after the run
// is built.
class ServiceObjects {
public:
    // The privacy-options button of the settings becomes the consent manager's, when there is one.
    static void Build(engine::Scene& scene, engine::Transform* managers, RatingUIManager* rating,
                      engine::Button* privacyOptionsButton);
    // The two popups with their background, wired to the manager.
    static void BuildRatingPopup(engine::Scene& scene, RatingUIManager& rating);
};

}  // namespace game
