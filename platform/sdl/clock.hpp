#pragma once
// The real clock: the local date and time of day, and when the next second begins.
#include "platform/platform.hpp"

namespace sapperon::sdl {

LocalTime local_time_now();

// Milliseconds until the wall clock's next whole second (1 to 1000).
int milliseconds_to_next_second();

}  // namespace sapperon::sdl
