#pragma once
// Reading the graphics screen back in the highscore screens' tests: the text in a
// row of 8x8 cells, and the colours of a character's three bands.
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "platform/framebuffer.hpp"
#include "platform/headless/screen_reading.hpp"

namespace sapperon::testing {

inline int cell_pixel(float position) { return static_cast<int>(std::nearbyint(8.0F * position - 8.0F)); }

// The characters of the cells from (row, column) on, matched against the font by
// which pixels are lit (not 0): an unlit cell is a space, an unknown one "?".
inline std::string screen_text(const Framebuffer& screen, float row, float column, int length) {
    return headless::read_graphics_screen(screen, row, column, length);
}

// The colours of the lit pixels of one cell, top rows (0-1), middle rows (2-4)
// and bottom rows (5-7).
using BandColours = std::array<std::set<int>, 3>;
inline BandColours band_colours(const Framebuffer& screen, float row, float column) {
    BandColours bands;
    const int y0 = cell_pixel(row);
    const int x0 = cell_pixel(column);
    for (int r = 0; r < 8; ++r)
        for (int j = 0; j < 8; ++j)
            if (const int colour = screen.at(x0 + j, y0 + r); colour != 0)
                bands[r < 2 ? 0 : r < 5 ? 1 : 2].insert(colour);
    return bands;
}
inline BandColours bands(int top, int middle, int bottom) { return {{{top}, {middle}, {bottom}}}; }

}  // namespace sapperon::testing
