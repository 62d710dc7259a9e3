#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

struct AnimalData;

// The close-up view of one animal: its name and yolk threshold, both again bent around a circle,
// and its 3D model. Opened from a list entry (closing returns to the list) or from a tap on the
// animal in the menu scene (closing returns to the menu).
class ZoomedInAnimalMenuManager : public engine::Component {
public:
    static inline engine::Ref<ZoomedInAnimalMenuManager> Instance;

    engine::Ref<engine::GameObject> zoomedInPanel;  // active while the close-up is open
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> yolkTresholdText;
    std::vector<engine::Ref<engine::Text>> circleNameTexts;
    std::vector<engine::Ref<engine::Text>> circleYolkAmountTexts;
    bool openedFromMainUI = true;

    void Awake() override;

    // Fills and shows the close-up; pausing and hiding the menu's buttons is up to the caller.
    void ShowAnimal(const AnimalData& animalData);
    void CloseMenu();

    bool IsOpen() const { return zoomedInPanel && zoomedInPanel->activeSelf(); }
    engine::GameObject* ActiveAnimalObject() const { return activeAnimalObject.get(); }

    // The curved texts' arc: 10 degrees per character for names, 5 fewer for yolk amounts.
    static float NameArcDegrees(int characters) { return 10.0f * static_cast<float>(characters); }
    static float YolkArcDegrees(int characters) { return 10.0f * static_cast<float>(characters) - 5.0f; }

private:
    engine::Ref<engine::GameObject> activeAnimalObject;
    engine::Subscription pickedInList, modelTapped;
};

}  // namespace game
