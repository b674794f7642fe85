#pragma once
// The real clock on Windows: the local date and time of day, and when the next
// second begins.
#include "platform/platform.hpp"

namespace sapperon::windows {

LocalTime local_time_now();

// Milliseconds until the wall clock's next whole second (1 to 1000).
int milliseconds_to_next_second();

}  // namespace sapperon::windows
