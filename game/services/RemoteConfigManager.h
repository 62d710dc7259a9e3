#pragma once
#include "engine/core/Component.h"

namespace game {

// Tuning values that remote configuration may change. The fetch comes with the services work;
// until then the construction values (or the scene's) hold.
class RemoteConfigManager : public engine::Component {
public:
    static inline engine::Ref<RemoteConfigManager> Instance;

    int ratingPrompt1 = 1;
    int ratingPrompt2 = 5;
    int ratingPrompt3 = 10;

    void Awake() override;
};

}  // namespace game
