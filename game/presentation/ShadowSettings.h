#pragma once
#include "engine/core/Component.h"

namespace engine {
class Light;
}

namespace game {

// The main light's shadows: hard or none (the quality choice of the settings panel).
class ShadowSettings : public engine::Component {
public:
    bool enableShadows = true;
    engine::Ref<engine::Light> light1;

    void Start() override;
    void SetShadows(bool enabled);
    void ToggleShadows();
};

}  // namespace game
