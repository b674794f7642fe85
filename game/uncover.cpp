/*
 * Opens the cell under the cursor, draws what it holds and, when that is 0, spreads to the cells
 * around it. uncover_cell marks the cell as uncovered before calling flood_open, which spreads
 * from uncovered zeros alone. Both work on the shared Program, where areas_left falls by one for
 * each cell opened.
 */
#include "game/uncover.hpp"

#include <algorithm>
#include <string>

#include "game/board_drawing.hpp"
#include "game/end_of_game.hpp"

namespace sapperon {

namespace {

bool holds_mine(std::int16_t content) { return content > 8; }

// Good for a single digit: 3 gives "3". uncover_cell gives a mine "X" instead.
std::string digit_key(std::int16_t content) { return std::string(1, static_cast<char>('0' + content)); }

}  // namespace

Uncovering uncover_cell(Program& program) {
    const int n = static_cast<int>(program.cursor_cell);
    Minefield& field = program.field;
    if (field.mark[n] == flag) return {Uncovering::refused};
    if (field.uncovered[n] == 1) return {Uncovering::refused};
    field.uncovered[n] = 1;
    program.areas_left -= 1;
    const bool mined = holds_mine(field.content[n]);
    const std::string key = mined ? "X" : digit_key(field.content[n]);
    if (mined) draw_square(program, program.cursor_row, program.cursor_column, exploded_look);
    draw_glyph(program, program.cursor_row, program.cursor_column, key);
    if (field.content[n] == 0) flood_open(program);
    // Drawn after the flood, so the display goes straight to the final count.
    draw_status_value(program, areas_left_column, program.areas_left);
    if (mined) return {Uncovering::lost, lose_game(program)};
    return {Uncovering::safe};
}

void flood_open(Program& program) {
    const int width = program.settings.width;
    const int height = program.settings.height;
    // A reference, not a copy: what open_neighbour uncovers is seen here within the same sweep.
    const Minefield& field = program.field;
    // As many sweeps as one and a half times the longer side, rounded down.  A sweep
    // that opens nothing leaves the board as it found it, so every sweep after it
    // would open nothing either: the flood ends there, with the same board.
    const auto sweeps = static_cast<int>(1.5F * static_cast<float>(std::max(width, height)));
    // A 9 x 9 board gets at most 13 sweeps, from 13.5.
    for (int sweep = 1; sweep <= sweeps; ++sweep) {
        int opened = 0;
        int m = 0;
        for (int r = 1; r <= height; ++r) {
            const float g = program.row_offset + static_cast<float>(r);
            for (int c = 1; c <= width; ++c) {
                const float k = program.column_offset + static_cast<float>(c);
                // Cells are numbered row by row from 1: with 9 columns, row 2, column 3 is cell
                // 12.
                ++m;
                if (field.content[m] != 0 || field.uncovered[m] != 1) continue;
                auto open_if_covered = [&](int neighbour, float ng, float nk) {
                    if (field.uncovered[neighbour] == 1) return;
                    // A 0 opened to the right or below spreads later in this sweep; one to the
                    // left or above waits for the next.
                    open_neighbour(program, neighbour, ng, nk);
                    ++opened;
                };
                // The tests on r and c keep to real neighbours: with 9 columns, cell 10 starts row
                // 2, and its number less 1 is the far end of row 1.
                if (r != 1 && c != 1) open_if_covered(m - width - 1, g - 1, k - 1);
                if (r != 1) open_if_covered(m - width, g - 1, k);
                if (r != 1 && c != width) open_if_covered(m - width + 1, g - 1, k + 1);
                if (c != 1) open_if_covered(m - 1, g, k - 1);
                if (c != width) open_if_covered(m + 1, g, k + 1);
                if (r != height && c != 1) open_if_covered(m + width - 1, g + 1, k - 1);
                if (r != height) open_if_covered(m + width, g + 1, k);
                if (r != height && c != width) open_if_covered(m + width + 1, g + 1, k + 1);
            }
        }
        if (opened == 0) return;
    }
}

// The cell must still be covered, because areas_left is lowered here without a check.
void open_neighbour(Program& program, int m, float g, float k) {
    draw_square(program, g, k, flat_edges);
    draw_glyph(program, g, k, digit_key(program.field.content[m]));
    program.field.uncovered[m] = 1;
    program.areas_left -= 1;
}

}  // namespace sapperon
