#pragma once
// What the game keeps for the whole run: the board the next game is played on,
// the game in progress and its clock.
#include "game/game_record.hpp"
#include "game/minefield.hpp"
#include "game/settings.hpp"

namespace sapperon {

struct GameClock {
    int start_time = 0;         // whole seconds since midnight when the game started
    int elapsed_time = 0;       // whole seconds of the running game, 0 to 9999
    int last_clock_second = 0;  // the clock second the play loop last saw
};

struct Game {
    GameSettings settings;
    Board board;
    GameClock clock;
    GameRecord record;  // the last game played, or the one in progress, kept for its replay
};

// How a game ended.
enum class GameEnd {
    abandoned,  // Esc
    lost,       // a mine, after the key that leaves the board
    won,        // the last safe cell, after the key that leaves the board
};

}  // namespace sapperon
