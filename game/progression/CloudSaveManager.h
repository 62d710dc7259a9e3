#pragma once
#include "engine/core/Component.h"

namespace game {

// The cloud mirror of the best score and the hatches. The web service comes with the cloud-save
// work; until then a push only says that nothing was sent.
class CloudSaveManager : public engine::Component {
public:
    static inline engine::Ref<CloudSaveManager> Instance;

    int pushCount = 0;

    void Awake() override;
    void PushAllDataToCloud();
};

}  // namespace game
