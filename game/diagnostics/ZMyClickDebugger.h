#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "game/base/MissingReferenceLog.h"

namespace engine {
class Camera;
}

namespace game {

// Logs what each press of the pointer lands on: the interface, a 3D object, or empty space.
class ZMyClickDebugger : public engine::Component {
public:
    engine::Ref<engine::Camera> camToDebug;

    void Update() override;

    // The log line for a press at a screen point (pixels from the lower left).
    std::string Describe(const engine::Vector2& p);

private:
    MissingReferenceLog missingCameraLog_;
};

}  // namespace game
