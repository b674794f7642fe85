// Text in the 8x8 font, each character an opaque cell in three colour bands.
#include <cstddef>

#include "gfx/drawing.hpp"
#include "gfx/text_cell.hpp"
#include "platform/vga_fonts.hpp"

namespace sapperon {

namespace {

// Font rows 0-1 take the top colour, 2-4 the middle one, 5-7 the bottom one.
std::int16_t band_colour(int font_row, std::int16_t top, std::int16_t middle, std::int16_t bottom) {
    if (font_row < 2) return top;
    if (font_row < 5) return middle;
    return bottom;
}

}  // namespace

void draw_shaded_text(Framebuffer& screen, std::string_view text, float row, float column, std::int16_t top_colour,
                      std::int16_t middle_colour, std::int16_t bottom_colour) {
    const int x0 = cell_origin(column);
    const int y0 = cell_origin(row);
    const std::size_t length = text.size();
    for (std::size_t k = 0; k < length; ++k) {
        const int x = x0 + 8 * static_cast<int>(k);
        const auto code = static_cast<std::uint8_t>(text[k]);
        for (int r = 0; r < 8; ++r) {
            const int y = y0 + r;
            const std::int16_t colour = band_colour(r, top_colour, middle_colour, bottom_colour);
            // Nine pixels wide: the run also wipes the first column of the next cell.
            screen.line(x, y, x + 8, y, 0);
            const std::uint8_t bits = font_8x8_row(code, r);
            for (int j = 0; j < 8; ++j) {
                if ((bits & (0x80U >> j)) != 0) screen.plot(x + j, y, colour);
            }
        }
    }
}

}  // namespace sapperon
