/*
 * Fills the arrays of the board in a fixed order: cleared entries first, then mines, then
 * neighbour counts. Counting adds to what the cells already hold, so safe cells must be 0 when it
 * starts.
 */
#include "game/minefield.hpp"

#include <cmath>

#include "platform/platform.hpp"

namespace sapperon {

void clear_minefield(Minefield& field) {
    for (int i = 1; i < minefield_entries; ++i) {
        field.content[i] = 0;
        field.uncovered[i] = 0;
        field.mark[i] = 0;
    }
}

void update_board_layout(Board& board, const GameSettings& settings) {
    board.width = settings.width;
    board.height = settings.height;
    board.mines = settings.mines;
    board.areas_left = board.width * board.height - board.mines;
}

void place_mines(Board& board, Platform& platform, bool scatter) {
    const int cells = board.width * board.height;
    auto& content = board.field.content;
    const int count = board.mines;

    // A test may fix the cells; the mines then go exactly there.
    const auto fixed = platform.take_fixed_mines(count, cells);
    board.mines_fixed = fixed.has_value();
    if (fixed) {
        for (const int n : *fixed)
            if (n >= 1 && n <= cells) content[n] = mine;  // never written off the board
        return;
    }
    if (!scatter) return;

    for (int placed = 0; placed < count; ++placed) {
        int n = 0;
        do {
            const float r = platform.random().next();
            // Maps r from 0 up to 1 onto cells 1 to W*H: 0.5 on 81 cells gives 1 + 40 = 41. A
            // mined cell is drawn again, so the board needs room for the whole count.
            n = 1 + static_cast<int>(std::trunc(r * static_cast<float>(cells)));
        } while (n > cells || content[n] == mine);  // n > cells cannot happen for r < 1; kept as a guard
        content[n] = mine;
    }
}

void count_neighbours(Board& board) {
    const int width = board.width;
    const int height = board.height;
    auto& content = board.field.content;
    int n = 0;
    for (int r = 1; r <= height; ++r) {
        for (int c = 1; c <= width; ++c) {
            ++n;
            for_each_neighbour(width, height, n, {r, c}, [&](int neighbour) {
                if (content[neighbour] > 8) ++content[n];
            });
            // A mine counts its neighbours too, so one with two mined neighbours reaches 11 and is
            // put back to 9 here. Counted safe cells hold at most 8 and are never taken for mines.
            if (content[n] > 9) content[n] = mine;
        }
    }
}

}  // namespace sapperon
