#pragma once
#include "engine/core/Component.h"
#include "game/base/InterfaceRef.h"
#include "game/ui/EggSizeSource.h"

namespace engine {
class RectTransform;
class Slider;
}  // namespace engine

namespace game {

// The HUD's egg-size gauge: a slider and an egg icon that follow the egg's growth with a lag.
class EggSizeUI : public engine::Component {
public:
    engine::Ref<engine::Slider> eggSizeSlider;
    engine::Ref<engine::RectTransform> eggIcon;
    InterfaceRef<EggSizeSource> playerScaler;
    float iconScaleMultiplier = 1.2f;
    float transitionDuration = 0.5f;

    void Start() override;
    void Update() override;

    // The icon's scale for an egg of size s.
    float IconScaleFor(float size) const;

private:
    void StartSmoothUIUpdate(float target);
    engine::Routine SmoothUITransition(float target);
    engine::RoutineHandle smoothTransitionCoroutine;
    bool ready = false;
};

}  // namespace game
