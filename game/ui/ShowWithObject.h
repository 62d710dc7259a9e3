#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Shows its own children exactly while another object is shown, for an element that belongs
// with that object but must be laid out on its own (the title with the start button).
class ShowWithObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;

    void LateUpdate() override;
};

}  // namespace game
