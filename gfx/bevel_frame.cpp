// The one rectangle of the game: light left and top edges, dark bottom and right
// edges, a filled interior.  A colour of 16 or more leaves its part out.
#include "gfx/drawing.hpp"

namespace sapperon {

void draw_bevel_frame(Framebuffer& screen, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                      std::int16_t fill_colour, std::int16_t light_colour, std::int16_t dark_colour) {
    // The dark edges come after the light ones, so the corners at the bottom left
    // and top right end up dark.
    if (light_colour < 16) {
        screen.line(x1, y1, x1, y2, light_colour);
        screen.line(x1, y1, x2, y1, light_colour);
    }
    if (dark_colour < 16) {
        screen.line(x1, y2, x2, y2, dark_colour);
        screen.line(x2, y1, x2, y2, dark_colour);
    }
    // A rectangle less than three pixels across has no interior to fill.
    if (fill_colour < 16 && x2 - x1 >= 2 && y2 - y1 >= 2) {
        screen.fill_box(x1 + 1, y1 + 1, x2 - 1, y2 - 1, fill_colour);
    }
}

}  // namespace sapperon
