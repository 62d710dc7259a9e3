/*
 * Paints a strip of tabs so that one entry wears the active colours and the others the inactive
 * ones, beginning with the first tab if there is one.
 */
#include "game/ui/OpenedMenuManager.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/CustomLogger.h"

namespace game {

void OpenedMenuManager::Start() {
    if (!menuTabs.empty()) SetActiveTab(0);
}

void OpenedMenuManager::SetActiveTab(int index) {
    // A rejected index leaves both the painted colours and activeTabIndex as they were.
    if (index < 0 || index >= static_cast<int>(menuTabs.size())) {
        CustomLogger::Log("OpenedMenuManager", "OpenedMenuManager: Invalid tab index.");
        return;
    }
    activeTabIndex = index;
    for (int i = 0; i < static_cast<int>(menuTabs.size()); ++i) {
        const bool active = i == index;
        MenuTab& tab = menuTabs[static_cast<std::size_t>(i)];
        if (tab.background) tab.background->color = active ? activeTabColor : inactiveTabColor;
        if (tab.buttonText) tab.buttonText->color = active ? activeTextColor : inactiveTextColor;
    }
}

}  // namespace game
