#pragma once
// What the game keeps for the whole run: the board the next game is played on,
// the game in progress and its clock.
#include "game/game_record.hpp"
#include "game/minefield.hpp"
#include "game/settings.hpp"
#include "platform/platform.hpp"

namespace sapperon {

struct GameClock {
    int start_time = 0;         // whole seconds since midnight when the game started
    int elapsed_time = 0;       // whole seconds of the running game, 0 to 9999
    int last_clock_second = 0;  // the second of the game's clock the play loop last showed
    int last_real_second = 0;   // the second of the day the play loop last read
    // The seconds the game has stood paused; the clock counts without them.
    double paused_seconds = 0;
};

struct Game {
    GameSettings settings;
    Board board;
    GameClock clock;
    GameRecord record;                 // the last game played, or the one in progress, kept for its replay
    GameRecord finished;               // while a game is played, the last one that ended before it
    RuleSet rules = RuleSet::classic;  // those of the game in progress, fixed as it starts
    // False while a modern game waits for its first Enter to place the mines.
    bool mines_placed = true;
    // The mines were placed, but no board that needs no guess was found in time.
    bool may_need_guess = false;
    int acting_keys = 0;  // the Enters, Spaces and chords that changed the board
};

// How a game ended.
enum class GameEnd {
    abandoned,  // Esc
    lost,       // a mine, after the key that leaves the board
    won,        // the last safe cell, after the key that leaves the board
};

}  // namespace sapperon
