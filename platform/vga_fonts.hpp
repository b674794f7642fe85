#pragma once
// The PC's code page 437 character bitmaps: one byte per pixel row, row 0 at the
// top, the most significant bit the leftmost pixel.  The 8x8 table is the one the
// graphics screen draws with; the 8x16 table is the text screen's.
#include <array>
#include <cstdint>

namespace sapperon {

extern const std::array<std::uint8_t, 2048> font_8x8;
extern const std::array<std::uint8_t, 4096> font_8x16;

inline std::uint8_t font_8x8_row(std::uint8_t code, int row) {
    return font_8x8[code * 8U + static_cast<unsigned>(row)];
}
inline std::uint8_t font_8x16_row(std::uint8_t code, int row) {
    return font_8x16[code * 16U + static_cast<unsigned>(row)];
}

}  // namespace sapperon
