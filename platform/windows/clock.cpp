/*
 * Reads the system's local time afresh at each call and keeps nothing between calls.
 */
#include "platform/windows/clock.hpp"

#include <windows.h>

namespace sapperon::windows {

LocalTime local_time_now() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return LocalTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds / 1000.0};
}

int milliseconds_to_next_second() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // At .000 this gives 1000, at .999 it gives 1.
    return 1000 - now.wMilliseconds;
}

}  // namespace sapperon::windows
