#pragma once
#include <span>

#include "engine/core/Component.h"

namespace game {

// A clock face showing the device's local time; refreshed every second of scaled time.
class ClockHands : public engine::Component {
public:
    // The hands' objects; each turns its own transform.
    engine::Ref<engine::GameObject> hourHand;
    engine::Ref<engine::GameObject> minuteHand;
    engine::Ref<engine::GameObject> secondHand;

    void Start() override;
    void UpdateClock();

    std::span<const engine::Invokable> Invokables() const override;
};

}  // namespace game
