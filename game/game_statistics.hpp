#pragma once
// The figures players compare finished games by: the board's 3BV and the part
// of it the game solved (game/board_statistics.hpp), the 3BV solved per second
// of the game, and its efficiency: the 3BV solved per key that acted (an Enter
// that opened, a Space that marked, a chord).
#include <cstdint>
#include <string>

#include "game/game.hpp"

namespace sapperon {

struct GameStatistics {
    int bbbv = 0;
    int bbbv_solved = 0;
    std::int64_t milliseconds = 0;  // from the start of the game to its last key
    int acting_keys = 0;
};

// The finished game's figures, its time and keys from its record.
GameStatistics game_statistics(const Game& game);

// "3BV 12, 3BV solved 12, 3BV/s 1.50, efficiency 80%"; without the 3BV/s when no
// time passed.
std::string statistics_text(const GameStatistics& statistics);
// The same as it is said: "3BV 12, 3BV solved 12, 1.50 3BV per second, efficiency 80 percent".
std::string statistics_phrase(const GameStatistics& statistics);

}  // namespace sapperon
