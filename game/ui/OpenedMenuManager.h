#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

// Colours the tab strip of the settings popup: the chosen tab's background and label in the
// active colours, every other tab in the inactive ones. Switching the pages is left to the scene.
class OpenedMenuManager : public engine::Component {
public:
    struct MenuTab {
        engine::Ref<engine::Button> tabButton;
        engine::Ref<engine::Image> background;
        engine::Ref<engine::Text> buttonText;
    };

    std::vector<MenuTab> menuTabs;
    engine::Color activeTabColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color inactiveTabColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color activeTextColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color inactiveTextColor{0.0f, 0.0f, 0.0f, 0.0f};

    void Start() override;

    void SetActiveTab(int index);
    void OnTabButtonClicked(int index) { SetActiveTab(index); }

    int ActiveTabIndex() const { return activeTabIndex; }

private:
    int activeTabIndex = -1;
};

}  // namespace game
