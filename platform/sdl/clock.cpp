/*
 * Splits one reading of the system clock into local date, time and fraction, or measures what
 * remains of its current second.
 */
#include "platform/sdl/clock.hpp"

#include <chrono>
#include <ctime>

namespace sapperon::sdl {

LocalTime local_time_now() {
    using namespace std::chrono;
    // Seconds and fraction both come from this one reading, so they cannot fall on different sides
    // of a second's boundary.
    const auto now = system_clock::now();
    const auto since_epoch = duration_cast<microseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(since_epoch / 1'000'000);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second counts as the one before it
    t.fraction = static_cast<double>(since_epoch % 1'000'000) / 1e6;
    return t;
}

int milliseconds_to_next_second() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() % 1000;
    // The count was cut to whole milliseconds, so the wait rounds up: 999.9 ms into a second gives
    // 1, an exact second 1000.
    return static_cast<int>(1000 - ms);
}

}  // namespace sapperon::sdl
