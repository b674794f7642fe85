/*
 * Measures a finished game from its board, record and key counter, then renders the figures as
 * text. The written and spoken forms share one formatter, so their numbers always agree.
 */
#include "game/game_statistics.hpp"

#include "game/board_statistics.hpp"
#include "platform/digits.hpp"

namespace sapperon {

namespace {

// Hundredths as "1.50".
std::string with_two_decimals(std::int64_t hundredths) {
    std::string text = decimal(hundredths / 100) + ".";
    append_decimal(text, hundredths % 100, 2);
    return text;
}

// The figures as written (spoken false) or said: the 3BV/s and the efficiency
// in words when said, and no 3BV/s when no time passed.
std::string figures(const GameStatistics& s, bool spoken) {
    std::string text = "3BV " + decimal(s.bbbv) + ", 3BV solved " + decimal(s.bbbv_solved);
    if (s.milliseconds > 0) {
        // Hundredths of 3BV per second, half the divisor being added to round to the nearest: 12
        // solved in 8000 ms give 1,204,000 / 8000 = 150, shown as 1.50.
        const std::int64_t hundredths = (std::int64_t{s.bbbv_solved} * 100'000 + s.milliseconds / 2) / s.milliseconds;
        const std::string rate = with_two_decimals(hundredths);
        text += spoken ? ", " + rate + " 3BV per second" : ", 3BV/s " + rate;
    }
    const int percent = s.acting_keys == 0 ? 0 : (s.bbbv_solved * 100 + s.acting_keys / 2) / s.acting_keys;
    return text + ", efficiency " + decimal(percent) + (spoken ? " percent" : "%");
}

}  // namespace

GameStatistics game_statistics(const Game& game) {
    GameStatistics statistics;
    statistics.bbbv = board_3bv(game.board);
    statistics.bbbv_solved = solved_3bv(game.board);
    // record_key never lets a time fall below the one before it, so the last key's is the longest.
    // Without keys the 0 leaves the rate out of the text.
    statistics.milliseconds = game.record.keys.empty() ? 0 : game.record.keys.back().time;
    statistics.acting_keys = game.acting_keys;
    return statistics;
}

std::string statistics_text(const GameStatistics& statistics) { return figures(statistics, false); }

std::string statistics_phrase(const GameStatistics& statistics) { return figures(statistics, true); }

}  // namespace sapperon
