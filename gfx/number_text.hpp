#pragma once
// Numbers as the screens show them, and the conversion of positions to pixels.
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/digits.hpp"

namespace sapperon {

// The decimal digits of a whole number, after a blank when it is not negative and
// a "-" when it is: 71 gives " 71", -1 gives "-1".
inline std::string number_text(int value) { return value < 0 ? decimal(value) : " " + decimal(value); }

// A 32-bit float position to a whole pixel: to the nearest integer, halves to even
// (2.5 gives 2, 3.5 gives 4).
inline std::int16_t to_pixel(float value) { return static_cast<std::int16_t>(std::nearbyint(value)); }

}  // namespace sapperon
