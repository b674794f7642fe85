/*
 * Draws a menu's column of markers, moves the selection and describes the rows as tap bands. The
 * selected index stays with the caller, who passes it to each call and must draw again after move
 * has returned true.
 */
#include "gfx/menu_cursor.hpp"

#include "gfx/drawing.hpp"
#include "platform/keys.hpp"

namespace sapperon {

namespace {

constexpr std::int16_t marker_left = 230, marker_right = 250;
constexpr std::int16_t marker_size = 20, row_step = 48;

}  // namespace

void MenuCursor::draw(Framebuffer& screen, int selected) const {
    auto draw_marker = [&](int i, BevelLook look) {
        const auto top = static_cast<std::int16_t>(first_top + row_step * i);
        draw_bevel_frame(screen, marker_left, top, marker_right, static_cast<std::int16_t>(top + marker_size), look);
    };
    // The grey ones first, then the red one.
    for (int i = 0; i < rows; ++i)
        if (i != selected) draw_marker(i, raised_grey);
    // Not checked against rows, so selected must lie in 0 to rows - 1.
    draw_marker(selected, raised_red);
}

TapGrid MenuCursor::tap_grid(int selected) const {
    TapGrid grid;
    grid.left = 0;
    // Centres the band on the marker: with first_top 100, it starts at 100 + 10 - 24 = 86.
    grid.top = first_top + marker_size / 2 - row_step / 2;
    grid.cell_width = Framebuffer::width;
    grid.cell_height = row_step;
    grid.columns = 1;
    grid.rows = rows;
    grid.cursor_row = selected;
    return grid;
}

bool MenuCursor::move(const std::string& key, int& selected) const {
    if (key == keys::up) {
        selected = selected > 0 ? selected - 1 : rows - 1;
        return true;
    }
    if (key == keys::down) {
        selected = selected < rows - 1 ? selected + 1 : 0;
        return true;
    }
    return false;
}

}  // namespace sapperon
