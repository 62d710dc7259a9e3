/*
 * Turns three hand objects to the platform's local time. One refresh at start sets them, then a
 * repeating call by name, found through the invokable list, runs the same refresh.
 */
#include "game/presentation/ClockHands.h"

#include <array>

#include "engine/math/Quat.h"
#include "engine/platform/PlatformBridge.h"

namespace game {

std::span<const engine::Invokable> ClockHands::Invokables() const {
    static const std::array<engine::Invokable, 1> list{ENGINE_INVOKABLE(ClockHands, UpdateClock)};
    return list;
}

void ClockHands::Start() {
    UpdateClock();
    InvokeRepeating("UpdateClock", 0.0f, 1.0f);
}

void ClockHands::UpdateClock() {
    const engine::LocalDateTime now = engine::PlatformBridge::Current().LocalNow();
    // Hands turn by negative angles about x, 30 degrees an hour and 6 a minute or second. At
    // 15:30:20, h is 3 and m is 30, so the hour hand stands at -105.
    const float h = static_cast<float>(now.hour % 12);
    const float m = static_cast<float>(now.minute);
    const float s = static_cast<float>(now.second);
    const engine::Vector3 x(1.0f, 0.0f, 0.0f);
    // Hour and minute hands creep with the smaller units; the second hand jumps.
    if (hourHand) hourHand->transform()->SetLocalRotation(engine::Quat::AngleAxis(-30.0f * (h + m / 60.0f), x));
    if (minuteHand) minuteHand->transform()->SetLocalRotation(engine::Quat::AngleAxis(-6.0f * (m + s / 60.0f), x));
    if (secondHand) secondHand->transform()->SetLocalRotation(engine::Quat::AngleAxis(-6.0f * s, x));
}

}  // namespace game
