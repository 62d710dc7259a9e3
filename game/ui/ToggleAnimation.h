#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Sprite;
class Toggle;
}  // namespace engine

namespace game {

// Plays one animator state when its toggle turns on and another when it turns off; the image of
// its own object shows the sprite of the toggle's state at creation and whenever it is enabled.
class ToggleAnimation : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;  // unset: the animator on its own object
    std::string animationName;
    std::string animationName_reverse;
    engine::Ref<engine::Toggle> toggle;  // unset: the toggle on its own object
    std::shared_ptr<engine::Sprite> toggleOn;
    std::shared_ptr<engine::Sprite> toggleOff;

    void Awake() override;
    void OnEnable() override;

    void RefreshToggleImage();

private:
    void OnToggleChanged(bool isOn);
};

}  // namespace game
