#pragma once
// What a board is worth to a player: its 3BV, the least number of uncovering
// Enters that win it without chording.  Each opening (a connected area of empty
// squares with the numbers around it) takes one Enter; each numbered square that
// borders no empty square takes one of its own.
//
// Cells are numbered as on the Board: (row - 1) * width + column, from 1.
#include <cstdint>
#include <span>

#include "game/minefield.hpp"

namespace sapperon {

// The board's 3BV, from its size and its mines (cells outside 1 to width*height
// are ignored).
int board_3bv(int width, int height, std::span<const int> mines);
// The part of the 3BV a game has done: the openings every square of which is
// uncovered, and the lone numbered squares that are uncovered.  `uncovered` holds
// an entry per cell, as Minefield::uncovered (entry 0 unused, 1 uncovered).  A won
// game has done all of it.
int solved_3bv(int width, int height, std::span<const int> mines, std::span<const std::int16_t> uncovered);

// The same for the game in progress, its mines read from the board (content 9).
int board_3bv(const Board& board);
int solved_3bv(const Board& board);

}  // namespace sapperon
