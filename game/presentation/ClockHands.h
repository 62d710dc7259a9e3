#pragma once
#include <span>

#include "engine/core/Component.h"

namespace game {

// A clock face showing the device's local time; refreshed every second of scaled time.
class ClockHands : public engine::Component {
public:
    engine::Ref<engine::Transform> hourHand;
    engine::Ref<engine::Transform> minuteHand;
    engine::Ref<engine::Transform> secondHand;

    void Start() override;
    void UpdateClock();

    std::span<const engine::Invokable> Invokables() const override;
};

}  // namespace game
