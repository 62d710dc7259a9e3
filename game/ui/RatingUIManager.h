#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

// The star-rating popup offered at chosen hatch counts. One to four stars thank the player and
// return to the game; five stars lead to a second popup that offers the store, whose button marks
// the player as having rated and starts the in-app review. The game is paused while either popup
// is open.
class RatingUIManager : public engine::Component {
public:
    static inline engine::Ref<RatingUIManager> Instance;

    engine::Ref<engine::CanvasGroup> bgCanvas;
    engine::Ref<engine::GameObject> mainPopup;
    engine::Ref<engine::GameObject> storePopup;
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::Text> thankYouText;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Button> submitButton;
    engine::Ref<engine::Button> storeButton;
    engine::Ref<engine::Button> closeButton;
    std::vector<engine::Ref<engine::Image>> stars;
    std::shared_ptr<engine::Sprite> emptyStar;
    std::shared_ptr<engine::Sprite> filledStar;
    float fadeDuration = 0.2f;

    void Awake() override;

    void CheckAndShowRatingPopup();
    void RateApp(int rating);
    void OpenStore();

private:
    void OnContinue();
    void OnSubmit();
    void OnCloseStore();
    void WireButtons();
    void Listen(engine::Button* button, std::function<void()> action);

    void OpenPopup(engine::GameObject* popup);
    void ClosePopup(engine::GameObject* popup, engine::GameObject* next);

    int selectedRating = 0;
    // The listeners this manager added, so that a second prompt replaces them instead of adding
    // a second set.
    struct Wiring {
        engine::Ref<engine::Button> button;
        engine::UiListenerToken token = 0;
    };
    std::vector<Wiring> wiring;
};

}  // namespace game
