#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// Shows and hides a loading panel.
class UILoadingManager : public engine::Component {
public:
    static inline engine::Ref<UILoadingManager> Instance;

    engine::Ref<engine::GameObject> loadingPanel;

    void Awake() override;
    void ShowLoadingPanel();
    void HideLoadingPanel();
};

}  // namespace game
