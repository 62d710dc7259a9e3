#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Dropdown;
struct PointerEventData;
}  // namespace engine

namespace game {

// A 40 ms tick for every new choice of the drop-down on its own object.
class DropdownHapticController : public engine::Component {
public:
    void Awake() override;

    // The same tick for a click; the component does not receive clicks itself, so only code that
    // forwards one reaches it.
    void OnPointerClick(engine::PointerEventData& eventData);

private:
    void OnValueChanged(int index);

    engine::Ref<engine::Dropdown> dropdown;
};

}  // namespace game
