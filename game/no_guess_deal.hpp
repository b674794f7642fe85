#pragma once
// Dealing the mines of a game whose first Enter is safe and whose board can then
// be won by logic alone.  The mines are dealt when the first Enter is pressed,
// from the game's own random numbers, so a script or a replay that seeds them
// alike deals the same board again.
//
// Cells are numbered as on the Board: (row - 1) * width + column, from 1.
#include <cstdint>
#include <vector>

#include "platform/random.hpp"

namespace sapperon {

struct Deal {
    std::vector<int> mines;       // the mines' cells, ascending
    bool needs_no_guess = false;  // false: a safe first move only, "this board may need a guess"
    int placements = 0;           // placements dealt to find it
    std::int64_t work = 0;        // the solver's steps over all of them
};

// How long the dealer looks for a board that needs no guess, in placements tried
// and in the solver's steps over all of them (no clock, so it deals alike
// everywhere).  A step costs some 20 ns on a desktop core: the densest board the
// options allow (30 x 21, 157 mines) finds one in about 19 ms at the median, and
// the limits stop the search near 0.15 s.
struct DealLimits {
    int attempts = 2000;
    std::int64_t work = 10'000'000;
};

// One placement of `mines` mines on a width x height board, never on first_cell,
// nor on its neighbours where mines <= width*height - 9.  Takes `mines` numbers
// from `random`.  Asked for more mines than the free squares hold, it fills them;
// a first_cell off the board keeps no square free.
std::vector<int> deal_safe_first_move(int width, int height, int mines, int first_cell, Random& random);

// Deals placements as above until one can be won from first_cell without a guess,
// within the limits; when none is found it returns the last placement dealt, with
// needs_no_guess false.
Deal deal_first_move_board(int width, int height, int mines, int first_cell, Random& random,
                           const DealLimits& limits = {});

}  // namespace sapperon
