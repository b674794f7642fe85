#pragma once
// What must hold between any two keys of the program, whatever was pressed: the
// settings stay within their limits and named by their level, a board that is
// set up agrees with its counters, and a cleared board is cleared everywhere.
#include <cmath>
#include <string>

#include "game/minefield.hpp"
#include "game/settings.hpp"
#include "shell/program.hpp"

namespace sapperon::testing {

// The first rule that is broken, or the empty string.  The neighbour counts never
// change during a game, so a caller may leave them to the first look at a board.
inline std::string broken_invariant(const Program& program, bool check_counts = true) {
    const GameSettings& s = program.settings;
    if (s.width < 4 || s.width > 30) return "width " + std::to_string(s.width) + " out of 4..30";
    if (s.height < 4 || s.height > 21) return "height " + std::to_string(s.height) + " out of 4..21";
    if (s.mines != std::floor(s.mines) || s.mines < 1 || s.mines > mine_limit(s))
        return "mine count " + std::to_string(s.mines) + " out of 1.." + std::to_string(mine_limit(s));
    GameSettings named = s;
    recognise_level(named);
    if (named.level != s.level) return "the level does not follow the width, height and mines";
    if (program.highscores_disabled != 0 && program.highscores_disabled != 1) return "highscores_disabled not 0 or 1";
    if (program.elapsed_time < 0 || program.elapsed_time > 9999 ||
        program.elapsed_time != std::floor(program.elapsed_time))
        return "elapsed_time " + std::to_string(program.elapsed_time) + " out of 0..9999";

    const Minefield& f = program.field;
    const int cells = s.width * s.height;
    bool cleared = true;
    for (int n = 1; n < minefield_entries; ++n)
        if (f.content[n] != 0 || f.uncovered[n] != 0 || f.mark[n] != 0) cleared = false;
    if (cleared) return {};

    // A board is set up: the settings are still those of its game, since nothing
    // reaches the options screen without clearing the board first.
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
    if (mines != static_cast<int>(s.mines))
        return std::to_string(mines) + " mines on the board, " + std::to_string(s.mines) + " in the settings";
    if (uncovered_mines > 1) return "more than one mine uncovered";
    // Every uncovering lowers areas_left by one, the mine of a lost game included.
    const int covered_safe = cells - mines - (uncovered_cells - uncovered_mines);
    if (program.areas_left != static_cast<float>(covered_safe - uncovered_mines))
        return "areas_left " + std::to_string(program.areas_left) + " but " + std::to_string(covered_safe) +
               " safe cells covered and " + std::to_string(uncovered_mines) + " mine uncovered";
    if (program.mines_left != s.mines - static_cast<float>(flags))
        return "mines_left " + std::to_string(program.mines_left) + " with " + std::to_string(flags) + " flags";
    if (program.cursor_cell < 1 || program.cursor_cell > static_cast<float>(cells))
        return "cursor_cell " + std::to_string(program.cursor_cell) + " off the board";
    const float r = program.cursor_row - program.row_offset;
    const float c = program.cursor_column - program.column_offset;
    if (r < 1 || r > s.height || c < 1 || c > s.width || program.cursor_cell != (r - 1) * s.width + c)
        return "cursor square (" + std::to_string(program.cursor_row) + ", " + std::to_string(program.cursor_column) +
               ") does not match cell " + std::to_string(program.cursor_cell);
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
