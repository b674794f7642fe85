#pragma once
// Positions on the 80x60 grid of 8x8 text cells, counted from 1.
#include <cstdint>

#include "gfx/number_text.hpp"

namespace sapperon {

// The pixel (or, for the title banner, block) where a text-cell row or column
// begins: 8 x position - 8, worked out in 32-bit floats and then rounded, halves to
// even.  Row 1.2 thus starts at 2, because 1.2 as a float is a shade above 1.2.
inline std::int16_t cell_origin(float position) {
    const float scaled = 8.0F * position;
    const float origin = scaled - 8.0F;
    return to_pixel(origin);
}

}  // namespace sapperon
