#pragma once
#include "engine/core/Component.h"

namespace game {

// Opens the system's share sheet with the share text from remote configuration.
class ShareManager : public engine::Component {
public:
    static inline engine::Ref<ShareManager> Instance;

    void Awake() override;
    void ShareTestMessage();
};

}  // namespace game
