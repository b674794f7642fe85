#pragma once
// The rules of the game in progress, without a screen: what a key does to the
// board and what it tells the screen to show.  The cursor lives in board cells
// (row 1 to H, column 1 to W); where that lies on the screen is the drawing's
// business.
#include <cstdint>
#include <optional>
#include <vector>

#include "game/minefield.hpp"

namespace sapperon {

enum class Direction { up, down, left, right };

// Moves the cursor one cell, unless it stands on that edge of the board.
bool move_cursor(Board& board, Direction direction);

struct Opening {
    enum Outcome {
        refused,  // a flagged or already uncovered cell: nothing happened
        safe,     // the cell (and maybe the empty area around it) was opened
        mine,     // the cell held a mine: the game is lost
    } outcome = refused;
    // The cells opened, in the order they were opened: the one under the cursor
    // first, then those of the flood.
    std::vector<int> opened;
};

// Opens the cell under the cursor; an empty one floods the area around it.
Opening uncover_cell(Board& board);
// Under modern rules, Enter on an uncovered number with exactly that many flags
// around it: its other covered neighbours that carry no mark open (a question
// mark stays covered), and the empty ones flood as usual.  When a flag is wrong
// a mine is among them: the first one goes off, alone, as an Enter on it would.
// Refused on anything else.
Opening chord(Board& board);
// The cells around cell n that lie on the board, row by row from the top left.
std::vector<int> neighbours(const Board& board, int n);
// Opens the covered neighbours of every uncovered empty cell, sweeping the board a
// fixed number of times; each cell it opens is added to `opened`.
void flood_open(Board& board, std::vector<int>& opened);

// Space on the cursor's cell: no mark, flag, question mark, and round again.  The
// new mark, or nothing for an uncovered cell, which takes no mark.
std::optional<std::int16_t> cycle_mark(Board& board);

// No safe cell is left covered.
bool is_won(const Board& board);
// The mines without a flag on them, which a won game flags.
std::vector<int> unflagged_mines(const Board& board);
// The covered cells flagged without a mine under them, which a lost game crosses out.
std::vector<int> wrong_flags(const Board& board);

}  // namespace sapperon
