#pragma once
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/math/Types.h"

namespace engine {
class Canvas;
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

// The first-run swipe hints. The first freezes the game shortly after steering starts, with a
// wiggling finger, until a new touch, which records the hints as seen. Half a second later an
// object grows in front of the rig and a second panel points at it until the next touch; then
// the manager removes itself. On later runs it removes itself at once.
class SwipeTutorialManager : public engine::Component {
public:
    static inline engine::Ref<SwipeTutorialManager> Instance;

    engine::Ref<engine::CanvasGroup> tutorialPanel;
    engine::Ref<engine::RectTransform> fingerTransform;  // optional
    float wiggleDistance = 100.0f;                       // interface units, peak to peak
    float wiggleSpeed = 1.5f;                            // radians per second
    engine::Vector2 fingerStartPos{0.0f};
    bool isTutorialActive = false;
    engine::Prefab tutorialObjectPrefab;
    engine::Ref<engine::GameObject> playerTransform;  // the rig
    engine::Ref<engine::CanvasGroup> secondTutorialPanel;
    float panelWiggleDistance = 30.0f;
    float panelWiggleSpeed = 1.5f;
    engine::Vector2 panelStartPos{0.0f};
    bool wigglePanel = false;
    engine::Ref<engine::Canvas> canvas;
    bool isSecondTutorial = false;
    engine::Ref<engine::GameObject> tutorialObj;

    void Awake() override;
    void Update() override;
    std::span<const engine::Invokable> Invokables() const override;

    void ShowSwipeTutorial();
    void ShowTutorial();

    // Reached by name, half a second of scaled time after the first hint's tap.
    void TriggerSecondTutorial();

private:
    void DismissTutorial();
    engine::Routine GrowAndPause(engine::GameObject* obj, float duration);
    static void SetPanel(engine::CanvasGroup* panel, bool shown);
};

}  // namespace game
