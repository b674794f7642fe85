/*
 * Paints the game screen from what the board holds. A cell number becomes a row and column, the
 * centring offsets turn these into grid units, and grid units times cell_size give the pixels for
 * a bevel frame or a glyph. The looks work as layers: one that leaves the inside alone changes a
 * square's edges while its number or mark stays. No state is kept here, so the rules must have
 * changed the board before the matching draw call reads its counts and marks.
 */
#include "game/board_drawing.hpp"

#include <string>

#include "gfx/drawing.hpp"
#include "gfx/number_text.hpp"

namespace sapperon {

namespace {

constexpr float status_row = 60;

void draw_label(Framebuffer& screen, std::string_view text, float column) {
    draw_shaded_text(screen, text, status_row, column, green_text);
}

void draw_value_text(Framebuffer& screen, std::string_view text, float column) {
    draw_shaded_text(screen, text, status_row, column, grey_text);
}

// A number's glyph key is the digit itself, "0" for an empty cell up to "8", so the content must
// be a single digit.
std::string digit_key(std::int16_t content) { return std::string(1, static_cast<char>('0' + content)); }

// Rows count from 1 and the offset is that of the frame's square, so row 1 lands just below the
// frame with no further correction.
float grid_row(const Board& board, CellPosition position) {
    return row_offset(board) + static_cast<float>(position.row);
}
float grid_column(const Board& board, CellPosition position) {
    return column_offset(board) + static_cast<float>(position.column);
}

}  // namespace

// The halving is done in float to keep the half square: a board 9 high gives (21 - 9) / 2 = 6, one
// 9 wide gives (30 - 9) / 2 = 10.5.
float row_offset(const Board& board) { return static_cast<float>(21 - board.height) / 2; }
float column_offset(const Board& board) { return static_cast<float>(30 - board.width) / 2; }

TapGrid board_tap_grid(const Board& board) {
    TapGrid grid;
    // The + 1 steps over the frame to cell 1: a width of 9 gives 20 * (10.5 + 1) = 230 pixels.
    grid.left = to_pixel(static_cast<float>(cell_size) * (column_offset(board) + 1));
    grid.top = to_pixel(static_cast<float>(cell_size) * (row_offset(board) + 1));
    grid.cell_width = cell_size;
    grid.cell_height = cell_size;
    grid.columns = board.width;
    grid.rows = board.height;
    // The board counts its cursor from 1, the tap grid from 0.
    grid.cursor_column = board.cursor.column - 1;
    grid.cursor_row = board.cursor.row - 1;
    grid.long_press_marks = true;
    return grid;
}

void draw_square(Framebuffer& screen, float g, float k, BevelLook look) {
    const std::int16_t x1 = to_pixel(static_cast<float>(cell_size) * k);
    const std::int16_t y1 = to_pixel(static_cast<float>(cell_size) * g);
    // The far corner is inclusive, hence the - 1: a square that starts at pixel 210 ends at 229
    // and its neighbour starts at 230.
    const auto x2 = static_cast<std::int16_t>(x1 + cell_size - 1);
    const auto y2 = static_cast<std::int16_t>(y1 + cell_size - 1);
    draw_bevel_frame(screen, x1, y1, x2, y2, look);
}

void draw_cell_square(Framebuffer& screen, const Board& board, int n, BevelLook look) {
    const CellPosition position = board.position_of(n);
    draw_square(screen, grid_row(board, position), grid_column(board, position), look);
}

void draw_glyph(Framebuffer& screen, const Board& board, int n, std::string_view key) {
    const CellPosition position = board.position_of(n);
    const std::int16_t top = to_pixel(static_cast<float>(cell_size) * grid_row(board, position));
    const std::int16_t left = to_pixel(static_cast<float>(cell_size) * grid_column(board, position));
    draw_cell_glyph(screen, top, left, key);
}

void clear_game_screen(Framebuffer& screen) { screen.clear(0); }

void draw_board_frame(Framebuffer& screen, const Board& board) {
    const int width = board.width;
    const int height = board.height;
    const float top = row_offset(board);
    const float left = column_offset(board);
    // The frame lies one square outside the cells on each side: with 9 rows and a top of 6, the
    // cells take grid rows 7 to 15 and the bottom edge row 16.
    const auto bottom = top + static_cast<float>(height + 1);
    const auto right = left + static_cast<float>(width + 1);
    for (int i = 0; i <= width + 1; ++i) draw_square(screen, bottom, left + static_cast<float>(i), frame_look);
    for (int i = 0; i <= width + 1; ++i) draw_square(screen, top, left + static_cast<float>(i), frame_look);
    // The sides start at 1 because the row above has drawn the top corners; the bottom corners are
    // drawn again with the same look.
    for (int i = 1; i <= height + 1; ++i) draw_square(screen, top + static_cast<float>(i), left, frame_look);
    for (int i = 1; i <= height + 1; ++i) draw_square(screen, top + static_cast<float>(i), right, frame_look);
}

void draw_covered_board(Framebuffer& screen, const Board& board) {
    for (int n = 1; n <= board.width * board.height; ++n) draw_cell_square(screen, board, n, covered_look);
}

void draw_cursor(Framebuffer& screen, const Board& board) {
    draw_cell_square(screen, board, board.cursor_cell(), cursor_look);
}

void draw_square_left(Framebuffer& screen, const Board& board, CellPosition cell) {
    const int n = board.cell_number(cell);
    // Both looks leave the inside alone, so a number or mark survives the cursor's passing.
    draw_cell_square(screen, board, n, board.field.uncovered[n] == 1 ? flat_edges : raised_edges);
}

void draw_paused(Framebuffer& screen, const Board& board) {
    const auto at = [](float grid) { return to_pixel(static_cast<float>(cell_size) * grid); };
    const std::int16_t x1 = at(column_offset(board) + 1);
    const std::int16_t y1 = at(row_offset(board) + 1);
    // The right edge is the start of the square after the last column, less one pixel: for a width
    // of 9 the area runs from 230 to 409, inside the frame.
    const auto x2 = static_cast<std::int16_t>(at(column_offset(board) + 1 + static_cast<float>(board.width)) - 1);
    const auto y2 = static_cast<std::int16_t>(at(row_offset(board) + 1 + static_cast<float>(board.height)) - 1);
    draw_bevel_frame(screen, x1, y1, x2, y2, BevelLook{colour::black, colour::none, colour::none});
    draw_shaded_text(screen, "PAUSED", 30, 37.5F, red_text);
}

void draw_whole_board(Framebuffer& screen, const Board& board) {
    const Minefield& field = board.field;
    for (int n = 1; n <= board.width * board.height; ++n) {
        // The full covered look comes first even for an open square, because flat_edges has no
        // inside colour and would leave the pause's black area showing.
        draw_cell_square(screen, board, n, covered_look);
        if (field.uncovered[n] == 1) {
            draw_cell_square(screen, board, n, flat_edges);
            draw_glyph(screen, board, n, digit_key(field.content[n]));
        } else if (field.mark[n] != no_mark) {
            draw_glyph(screen, board, n, field.mark[n] == flag ? "F" : "Q");
        }
    }
    // Last, since the loop has just overwritten the edges of the cursor's square.
    draw_cursor(screen, board);
}

void draw_status_line(Framebuffer& screen, const Board& board, Level level) {
    draw_label(screen, "AREAS LEFT:", 10);
    // This and the mine count must start at areas_left_column and mines_left_column, where
    // draw_status_value later writes over them.
    draw_value_text(screen, number_text(board.areas_left), 21);
    draw_label(screen, "MINES LEFT:", 28);
    draw_value_text(screen, number_text(board.mines), 39);
    draw_label(screen, "TIME:", 46);
    draw_value_text(screen, "0", 52);
    draw_label(screen, "LEVEL: ", 59);
    draw_value_text(screen, level_name(level), 66);
}

void draw_status_value(Framebuffer& screen, float column, int value) {
    // The trailing spaces cover digits left by a longer old number, as when 100 becomes 99.
    draw_value_text(screen, number_text(value) + "  ", column);
}

void draw_opening(Framebuffer& screen, const Board& board, const Opening& opening) {
    if (opening.outcome == Opening::refused) return;
    for (const int n : opening.opened) {
        const std::int16_t content = board.field.content[n];
        if (content == mine) {
            draw_cell_square(screen, board, n, exploded_look);
            draw_glyph(screen, board, n, "X");
        } else {
            // The cursor's own square keeps the cursor's edges.
            if (n != board.cursor_cell()) draw_cell_square(screen, board, n, flat_edges);
            draw_glyph(screen, board, n, digit_key(content));
        }
    }
    draw_status_value(screen, areas_left_column, board.areas_left);
}

void draw_mark(Framebuffer& screen, const Board& board, std::int16_t mark) {
    const int n = board.cursor_cell();
    if (mark == flag) {
        draw_glyph(screen, board, n, "F");
    } else if (mark == question_mark) {
        draw_glyph(screen, board, n, "Q");
    } else {
        // Filling the inside wipes the old glyph, and the cursor's edges stay as they are.
        draw_cell_square(screen, board, n, plain_face);
    }
    draw_status_value(screen, mines_left_column, board.mines_left);
}

}  // namespace sapperon
