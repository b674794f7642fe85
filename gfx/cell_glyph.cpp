// The picture inside one board cell.  The sprite sits 3 pixels in from the cell's
// left edge and 4 down from its top; only the 14x13 patch under it is ever touched.
#include "gfx/drawing.hpp"
#include "gfx/glyph_table.hpp"

namespace sapperon {

namespace {

constexpr std::int16_t patch_colour = 7;

// One row more than the sprite: the patch's bottom row is always plain grey.
void draw_background_patch(Framebuffer& screen, int x0, int y0) {
    screen.fill_box(x0, y0, x0 + glyph_sprite_width - 1, y0 + glyph_sprite_rows, patch_colour);
}

}  // namespace

void draw_cell_glyph(Framebuffer& screen, std::int16_t top, std::int16_t left, std::string_view key) {
    const int x0 = left + 3;
    const int y0 = top + 4;
    if (key == "0") {  // an empty uncovered cell: the grey face only
        draw_background_patch(screen, x0, y0);
        return;
    }
    const GlyphSprite* sprite = find_glyph_sprite(key);
    if (sprite == nullptr) return;
    // The mine goes on the red face of the cell that blew up, the cross over the
    // wrong flag: both let what is underneath show through.
    if (key != "X" && key != "W") draw_background_patch(screen, x0, y0);
    for (int i = 0; i < glyph_sprite_rows; ++i) {
        const std::string_view row = sprite->rows[static_cast<std::size_t>(i)];
        for (int j = 0; j < glyph_sprite_width; ++j) {
            if (const auto colour = glyph_colour(row[static_cast<std::size_t>(j)]))
                screen.plot(x0 + j, y0 + i, *colour);
        }
    }
}

}  // namespace sapperon
