#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Camera;
}

namespace game {

// A tap on a 3D object of the menu scene: a primary touch of at most maxTapDuration seconds of
// game time that ends at most maxTapMovement pixels from where it began, outside the interface,
// whose ray from `cam` first hits this object's own collider, raises onClick.
class ClickableMesh : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;
    engine::UiEvent<> onClick;
    float maxTapDuration = 2.0f;
    float maxTapMovement = 10.0f;

    void Update() override;

private:
    void CastTap(const engine::Vector2& screenPosition);

    engine::Vector2 touchStartPos{0.0f};
    float touchStartTime = 0.0f;
    bool isTouchActive = false;
};

}  // namespace game
