#pragma once

namespace engine {

// A calendar time in the device's time zone.
struct LocalDateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;
    int second = 0;
};

}  // namespace engine
