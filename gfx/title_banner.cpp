// The large title lettering: the 8x8 font enlarged eight times, every lit pixel a
// raised 8x8 block.
#include <cstddef>

#include "gfx/drawing.hpp"
#include "gfx/text_cell.hpp"
#include "platform/vga_fonts.hpp"

namespace sapperon {

namespace {

// Yellow and white at the top, through light green, to green and brown below.
constexpr BevelLook top_blocks{colour::yellow, colour::white, colour::light_green};
constexpr BevelLook middle_blocks{colour::light_green, colour::yellow, colour::green};
constexpr BevelLook bottom_blocks{colour::green, colour::light_green, colour::brown};

BevelLook band_colours(int font_row) {
    if (font_row < 2) return top_blocks;
    if (font_row < 5) return middle_blocks;
    return bottom_blocks;
}

}  // namespace

void draw_title_banner(Framebuffer& screen, std::string_view text, float row, float column) {
    // The position is counted in blocks of 8x8 pixels.
    const int bx0 = cell_origin(column);
    const int by0 = cell_origin(row);
    const std::size_t length = text.size();
    for (std::size_t k = 0; k < length; ++k) {
        const auto code = static_cast<std::uint8_t>(text[k]);
        for (int r = 0; r < 8; ++r) {
            const BevelLook look = band_colours(r);
            const std::uint8_t bits = font_8x8_row(code, r);
            for (int j = 0; j < 8; ++j) {
                if ((bits & (0x80U >> j)) == 0) continue;
                const int x1 = 8 * (bx0 + 8 * static_cast<int>(k)) + 8 * j;
                const int y1 = 8 * (by0 + r);
                draw_bevel_frame(screen, static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
                                 static_cast<std::int16_t>(x1 + 7), static_cast<std::int16_t>(y1 + 7), look);
            }
        }
    }
}

}  // namespace sapperon
