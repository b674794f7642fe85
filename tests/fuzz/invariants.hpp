#pragma once
// What must hold between any two keys of the program, whatever was pressed: the
// settings stay within their limits and named by their level, a board that is
// set up agrees with its counters, and a cleared board is cleared everywhere.
#include <string>

#include "game/minefield.hpp"
#include "game/settings.hpp"
#include "shell/program.hpp"

namespace sapperon::testing {

// The first rule that is broken, or the empty string.  The neighbour counts never
// change during a game, so a caller may leave them to the first look at a board.
inline std::string broken_invariant(const Program& program, bool check_counts = true) {
    const GameSettings& s = program.game.settings;
    const Board& board = program.game.board;
    const int elapsed_time = program.game.clock.elapsed_time;
    if (s.width < 4 || s.width > 30) return "width " + std::to_string(s.width) + " out of 4..30";
    if (s.height < 4 || s.height > 21) return "height " + std::to_string(s.height) + " out of 4..21";
    if (s.mines < 1 || s.mines > mine_limit(s))
        return "mine count " + std::to_string(s.mines) + " out of 1.." + std::to_string(mine_limit(s));
    GameSettings named = s;
    recognise_level(named);
    if (named.level != s.level) return "the level does not follow the width, height and mines";
    if (elapsed_time < 0 || elapsed_time > 9999)
        return "elapsed_time " + std::to_string(elapsed_time) + " out of 0..9999";

    const Minefield& f = board.field;
    const int cells = s.width * s.height;
    bool cleared = true;
    for (int n = 1; n < minefield_entries; ++n)
        if (f.content[n] != 0 || f.uncovered[n] != 0 || f.mark[n] != 0) cleared = false;
    if (cleared) return {};

    // A board is set up: the settings are still those of its game, since nothing
    // reaches the options screen without clearing the board first.
    if (board.width != s.width || board.height != s.height || board.mines != s.mines)
        return "the board's size is not that of the settings";
    int mines = 0, flags = 0, uncovered_cells = 0, uncovered_mines = 0;
    for (int n = 1; n <= cells; ++n) {
        const int c = f.content[n];
        if (c < 0 || c > 9) return "content " + std::to_string(c) + " of cell " + std::to_string(n);
        if (f.uncovered[n] != 0 && f.uncovered[n] != 1) return "uncovered of cell " + std::to_string(n);
        if (f.mark[n] < 0 || f.mark[n] > 2) return "mark of cell " + std::to_string(n);
        mines += c == mine;
        flags += f.mark[n] == flag;
        uncovered_cells += f.uncovered[n];
        uncovered_mines += f.uncovered[n] == 1 && c == mine;
    }
    for (int n = cells + 1; n < minefield_entries; ++n)
        if (f.content[n] != 0 || f.uncovered[n] != 0 || f.mark[n] != 0)
            return "entry " + std::to_string(n) + " beyond the board was written";
    // A modern game has no mines until its first Enter, and nothing open before it.
    const bool placed = program.game.mines_placed;
    if (!placed && (mines != 0 || uncovered_cells != 0)) return "mines or open squares before the first Enter";
    if (placed && mines != s.mines)
        return std::to_string(mines) + " mines on the board, " + std::to_string(s.mines) + " in the settings";
    if (uncovered_mines > 1) return "more than one mine uncovered";
    // Every uncovering lowers areas_left by one, the mine of a lost game included.
    const int covered_safe = placed ? cells - mines - (uncovered_cells - uncovered_mines) : cells - s.mines;
    if (board.areas_left != covered_safe - uncovered_mines)
        return "areas_left " + std::to_string(board.areas_left) + " but " + std::to_string(covered_safe) +
               " safe cells covered and " + std::to_string(uncovered_mines) + " mine uncovered";
    if (board.mines_left != s.mines - flags)
        return "mines_left " + std::to_string(board.mines_left) + " with " + std::to_string(flags) + " flags";
    const CellPosition cursor = board.cursor;
    if (cursor.row < 1 || cursor.row > s.height || cursor.column < 1 || cursor.column > s.width)
        return "cursor (" + std::to_string(cursor.row) + ", " + std::to_string(cursor.column) + ") off the board";
    for (int n = 1; check_counts && n <= cells; ++n) {
        if (f.content[n] == mine) continue;
        const int row = (n - 1) / s.width + 1, column = (n - 1) % s.width + 1;
        int around = 0;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int rr = row + dr, cc = column + dc;
                if ((dr != 0 || dc != 0) && rr >= 1 && rr <= s.height && cc >= 1 && cc <= s.width)
                    around += f.content[(rr - 1) * s.width + cc] == mine;
            }
        if (f.content[n] != around) return "cell " + std::to_string(n) + " counts the wrong number of mines";
    }
    return {};
}

}  // namespace sapperon::testing
