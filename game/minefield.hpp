#pragma once
// The board of the game in progress.  Cell n = (row - 1) * W + column, from 1;
// entry 0 and the entries above W*H carry no meaning.
#include <array>
#include <cstdint>

#include "game/settings.hpp"

namespace sapperon {

class Platform;

inline constexpr int minefield_entries = 651;
inline constexpr std::int16_t mine = 9;  // content of a mined cell
inline constexpr std::int16_t no_mark = 0, flag = 1, question_mark = 2;

struct Minefield {
    std::array<std::int16_t, minefield_entries> content{};    // 0-8 mined neighbours, 9 a mine
    std::array<std::int16_t, minefield_entries> uncovered{};  // 0 covered, 1 uncovered
    std::array<std::int16_t, minefield_entries> mark{};       // 0 none, 1 flag, 2 question mark
};

// A cell by its place on the board: row 1 to H, column 1 to W.
struct CellPosition {
    int row = 1;
    int column = 1;
    bool operator==(const CellPosition&) const = default;
};

// The game in progress: its minefield, its size and counters, and the cursor.
// The size is that of the settings when the menu last laid the board out.
struct Board {
    Minefield field;
    int width = 9;
    int height = 9;
    int mines = 10;
    int areas_left = 0;  // safe cells still covered; 0 is a win
    int mines_left = 0;  // mine count less the flags set
    CellPosition cursor;
    bool mines_fixed = false;  // put where a test said, not at random

    [[nodiscard]] int cell_number(CellPosition position) const { return (position.row - 1) * width + position.column; }
    [[nodiscard]] CellPosition position_of(int n) const { return {(n - 1) / width + 1, (n - 1) % width + 1}; }
    [[nodiscard]] int cursor_cell() const { return cell_number(cursor); }
};

// Calls visit(m) for each cell m next to cell n, which lies at `at` on a board
// of width x height, in the order the flood opens them: the row above from the
// left, the cells to the left and to the right, the row below from the left.
template <typename Visit>
void for_each_neighbour(int width, int height, int n, CellPosition at, Visit&& visit) {
    if (at.row != 1) {
        if (at.column != 1) visit(n - width - 1);
        visit(n - width);
        if (at.column != width) visit(n - width + 1);
    }
    if (at.column != 1) visit(n - 1);
    if (at.column != width) visit(n + 1);
    if (at.row != height) {
        if (at.column != 1) visit(n + width - 1);
        visit(n + width);
        if (at.column != width) visit(n + width + 1);
    }
}
template <typename Visit>
void for_each_neighbour(const Board& board, int n, Visit&& visit) {
    for_each_neighbour(board.width, board.height, n, board.position_of(n), visit);
}

// Entries 1 to 650 of the three arrays to 0; entry 0 is left alone.
void clear_minefield(Minefield& field);
// The board's size and areas_left from the settings in force.
void update_board_layout(Board& board, const GameSettings& settings);
// Scatters the board's mines over it (content 9).  Without `scatter` (a modern
// game, which places them at its first Enter) only mines fixed by a test go on.
void place_mines(Board& board, Platform& platform, bool scatter = true);
// Every safe cell learns how many of its neighbours hold a mine.
void count_neighbours(Board& board);

}  // namespace sapperon
