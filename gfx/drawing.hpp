#pragma once
// The drawing operations every screen uses.  Row comes before column, pixel row
// before pixel column; a colour of 16 or more means that part is not drawn.
#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/looks.hpp"
#include "platform/framebuffer.hpp"

namespace sapperon {

class Platform;

// Text in the 8x8 font on the 80x60 grid of text cells (row and column from 1,
// fractions allowed), each character an opaque cell coloured in three bands.
void draw_shaded_text(Framebuffer& screen, std::string_view text, float row, float column, std::int16_t top_colour,
                      std::int16_t middle_colour, std::int16_t bottom_colour);
inline void draw_shaded_text(Framebuffer& screen, std::string_view text, float row, float column, TextShades shades) {
    draw_shaded_text(screen, text, row, column, shades.top, shades.middle, shades.bottom);
}

// A rectangle of four one-pixel edges (light left and top, dark bottom and right)
// around a filled interior.
void draw_bevel_frame(Framebuffer& screen, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                      std::int16_t fill_colour, std::int16_t light_colour, std::int16_t dark_colour);
inline void draw_bevel_frame(Framebuffer& screen, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                             BevelLook look) {
    draw_bevel_frame(screen, x1, y1, x2, y2, look.fill, look.light, look.dark);
}

// The large title lettering: every lit font pixel an 8x8 raised block.
void draw_title_banner(Framebuffer& screen, std::string_view text, float row, float column);

// The picture inside one 20x20 board cell whose top-left pixel is (left, top):
// key "0" to "8", "X" (mine), "F" (flag), "Q" (question mark), "W" (cross).
void draw_cell_glyph(Framebuffer& screen, std::int16_t top, std::int16_t left, std::string_view key);

// A one-line editor for the player's name; returns on Enter or Esc.
void read_name_field(Platform& platform, int max_length, float row, float column, std::string& text);

}  // namespace sapperon
