#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

// "v1.0" in a release build, "v1.0.DEV" in any other.
class VersionDisplay : public engine::Component {
public:
    int major = 1;
    int minor = 0;
    engine::Ref<engine::Text> versionText;

    void Start() override;
    void OnEnable() override;

    void UpdateVersionText();
};

}  // namespace game
