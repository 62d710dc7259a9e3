#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

namespace game {

// A trigger box that shows the objects of one layer while they are inside it and hides them when
// they leave: renderers and animators on or off, particles played or stopped and cleared.
class MeshVisibilityTrigger : public engine::Component {
public:
    engine::Vector3 boxSize{10.0f, 10.0f, 10.0f};
    engine::Vector3 boxCenter{0.0f};
    std::string targetLayerName = "Obstacle";
    int targetLayer = -1;  // read at creation; -1 when no layer has the name
    engine::Ref<engine::BoxCollider> trigger;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Shows or hides an object and all its descendants, inactive ones included.
    static void SetObjectVisible(engine::GameObject& object, bool visible);

private:
    void ApplyBoxSettings();
};

}  // namespace game
