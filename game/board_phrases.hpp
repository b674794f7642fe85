#pragma once
// What the game screen says: the square under the cursor after every move, what a
// mark or an Enter did, the status line on request, and how the game ended.
// Squares are named by their row and column on the board, from 1 at the top left.
#include <string>
#include <vector>

#include "game/game.hpp"
#include "platform/platform.hpp"

namespace sapperon {

// Cell n as the player knows it: "covered", "flag", "question mark", "empty",
// "1" to "8", or "mine" for the one that went off.
std::string square_state(const Board& board, int n);
// The cursor's square: "row 3, column 5, covered".
std::string square_phrase(const Board& board);
// The status line: "AREAS LEFT 71, MINES LEFT 10, TIME 0, LEVEL EASY".
std::string status_phrase(const Game& game);

// Said and shown beside the picture when no board that needs no guess was found.
inline constexpr const char* may_need_guess_text = "this board may need a guess";

// A modern game starts: before the new board is described.
void say_modern_rules(Platform& platform);
// The first Enter of a modern game found no board that needs no guess.
void say_may_need_guess(Platform& platform);
// P hid the board; a key brings it back.
void say_paused(Platform& platform);
void say_going_on(Platform& platform);
// A finished game's 3BV, 3BV solved, 3BV/s and efficiency.
void say_statistics(Platform& platform, const std::string& phrase);

// The board that has just been laid out, and the cursor on it.
void say_new_game(Platform& platform, const Game& game);
// After a move of the cursor.
void say_square(Platform& platform, const Board& board);
// An arrow that points off the board.
void say_edge(Platform& platform);
// After Space: the new mark and MINES LEFT; on an uncovered square, that it is.
void say_mark(Platform& platform, const Board& board);
// After Enter opened `opened` squares: what the cursor's square holds, and how
// many opened with it.
void say_opened(Platform& platform, const Board& board, int opened);
// After an Enter that opened nothing (a flag, or a square already open).
void say_refused(Platform& platform, const Board& board);
// The read key: the cursor's square and the eight round it, row by row:
// "row 2: covered, 1, empty; row 3: edge, flag, 2; row 4: ...", squares and rows
// off the board said as "edge".
std::string neighbourhood_phrase(const Board& board);
// The numbers on the border of what an Enter opened (`opened`), row by row from
// the top: "border, row 2: 1 at column 3, 2 at column 4; row 5: 1 at column 1";
// the open squares without a number are those that join them to the cursor.
std::string border_phrase(const Board& board, const std::vector<int>& opened);
void say_neighbourhood(Platform& platform, const Board& board);
void say_border(Platform& platform, const Board& board, const std::vector<int>& opened);
// Esc on the board.
void say_given_up(Platform& platform);
// The status key: the status line, then the cursor's square.
void say_status(Platform& platform, const Game& game);
// The mine went off: the game is lost (and how many flags were wrong).
void say_lost(Platform& platform, const Board& board);
// The last safe square is open.
void say_won(Platform& platform, int elapsed_time);

}  // namespace sapperon
