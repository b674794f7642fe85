/*
 * Applies the player's keys to the board and reports what changed. Opening a cell sets its
 * uncovered entry, lowers areas_left and adds the cell to the list of opened ones; these three
 * must move together, since the win test looks at the count alone and the list is what the screen
 * draws. Enter goes through uncover_cell or chord, both of which hand empty cells to flood_open.
 * Cells are numbered from 1, row by row.
 */
#include "game/board_rules.hpp"

#include <algorithm>

namespace sapperon {

namespace {

bool holds_mine(std::int16_t content) { return content > 8; }

// Does not check m: the caller must pass a covered cell, or areas_left would count it twice and
// reach 0 too early.
void open_neighbour(Board& board, int m, std::vector<int>& opened) {
    board.field.uncovered[m] = 1;
    board.areas_left -= 1;
    opened.push_back(m);
}

}  // namespace

bool move_cursor(Board& board, Direction direction) {
    CellPosition& cursor = board.cursor;
    switch (direction) {
        case Direction::right:
            if (cursor.column >= board.width) return false;
            ++cursor.column;
            return true;
        case Direction::left:
            if (cursor.column <= 1) return false;
            --cursor.column;
            return true;
        case Direction::down:
            if (cursor.row >= board.height) return false;
            ++cursor.row;
            return true;
        case Direction::up:
            if (cursor.row <= 1) return false;
            --cursor.row;
            return true;
    }
    return false;
}

Opening uncover_cell(Board& board) {
    const int n = board.cursor_cell();
    Minefield& field = board.field;
    // A flag protects the cell from Enter, a question mark does not. The empty braces give an
    // Opening with outcome refused and no cells.
    if (field.mark[n] == flag) return {};
    if (field.uncovered[n] == 1) return {};
    Opening opening{Opening::safe, {n}};
    field.uncovered[n] = 1;
    // The count falls for a mine too. With one safe cell left, hitting a mine also brings it to 0,
    // so the outcome must be looked at before is_won.
    board.areas_left -= 1;
    if (field.content[n] == 0) flood_open(board, opening.opened);
    if (holds_mine(field.content[n])) opening.outcome = Opening::mine;
    return opening;
}

std::vector<int> neighbours(const Board& board, int n) {
    std::vector<int> cells;
    for_each_neighbour(board, n, [&](int m) { cells.push_back(m); });
    return cells;
}

Opening chord(Board& board) {
    const int n = board.cursor_cell();
    Minefield& field = board.field;
    const std::int16_t number = field.content[n];
    if (field.uncovered[n] != 1 || number == 0 || holds_mine(number)) return {};
    const std::vector<int> around = neighbours(board, n);
    std::vector<int> to_open;
    int flags = 0;
    for (const int m : around) {
        // Open neighbours are skipped first, so a flag still stored on an opened cell is not
        // counted.
        if (field.uncovered[m] == 1) continue;
        if (field.mark[m] == flag) ++flags;
        if (field.mark[m] == no_mark) to_open.push_back(m);
    }
    // A 2 with two flags, one question mark and three unmarked cells around it goes on to open the
    // three; with one flag or three it is refused.
    if (flags != number || to_open.empty()) return {};
    // The mines are looked for before anything is opened, so that a blast leaves the other
    // neighbours covered.
    for (const int m : to_open) {
        if (!holds_mine(field.content[m])) continue;
        Opening blast{Opening::mine, {}};
        open_neighbour(board, m, blast.opened);
        return blast;
    }
    Opening opening{Opening::safe, {}};
    bool empty_opened = false;
    for (const int m : to_open) {
        open_neighbour(board, m, opening.opened);
        empty_opened = empty_opened || field.content[m] == 0;
    }
    // One call after all neighbours are open is enough, because the flood sweeps the whole board
    // and finds each open empty cell itself.
    if (empty_opened) flood_open(board, opening.opened);
    return opening;
}

void flood_open(Board& board, std::vector<int>& opened) {
    const int width = board.width;
    const int height = board.height;
    const Minefield& field = board.field;
    // As many sweeps as one and a half times the longer side, rounded down.  A sweep
    // that opens nothing leaves the board as it found it, so every sweep after it
    // would open nothing either: the flood ends there, with the same board.
    const auto sweeps = static_cast<int>(1.5F * static_cast<float>(std::max(width, height)));
    for (int sweep = 1; sweep <= sweeps; ++sweep) {
        const std::size_t opened_before = opened.size();
        int m = 0;
        for (int r = 1; r <= height; ++r) {
            for (int c = 1; c <= width; ++c) {
                // m keeps pace with r and c, so it is the cell number (r - 1) * width + c.
                ++m;
                // A cell opened further on in the scan is reached in the same sweep, one behind it
                // in the next, so the area grows faster down and to the right than up and to the
                // left.
                if (field.content[m] != 0 || field.uncovered[m] != 1) continue;
                for_each_neighbour(width, height, m, {r, c}, [&](int neighbour) {
                    // An empty cell has no mine beside it, so the flood opens no mines. Marks are
                    // not looked at: a flagged neighbour opens too.
                    if (field.uncovered[neighbour] != 1) open_neighbour(board, neighbour, opened);
                });
            }
        }
        if (opened.size() == opened_before) return;
    }
}

std::optional<std::int16_t> cycle_mark(Board& board) {
    const int n = board.cursor_cell();
    if (board.field.uncovered[n] == 1) return std::nullopt;
    auto& mark = board.field.mark[n];
    if (mark == no_mark) {
        mark = flag;
        // Only flags count against the mines, right or wrong, so more flags than mines take the
        // number below zero. The step to a question mark gives the mine back.
        board.mines_left -= 1;
    } else if (mark == flag) {
        mark = question_mark;
        board.mines_left += 1;
    } else {
        mark = no_mark;
    }
    return mark;
}

bool is_won(const Board& board) { return board.areas_left == 0; }

// A mine with a question mark counts as unflagged as well.
std::vector<int> unflagged_mines(const Board& board) {
    std::vector<int> cells;
    const Minefield& field = board.field;
    for (int n = 1; n <= board.width * board.height; ++n)
        if (field.content[n] == mine && field.mark[n] != flag) cells.push_back(n);
    return cells;
}

// The test for covered cells matters because a flood can open a flagged cell and leave its flag
// stored.
std::vector<int> wrong_flags(const Board& board) {
    std::vector<int> cells;
    const Minefield& field = board.field;
    for (int n = 1; n <= board.width * board.height; ++n)
        if (field.content[n] != mine && field.mark[n] == flag && field.uncovered[n] != 1) cells.push_back(n);
    return cells;
}

}  // namespace sapperon
