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

struct Figures {
    std::string per_second;  // 3BV solved per second, two decimals; empty when no time passed
    std::string efficiency;  // whole percent
};

Figures figures(const GameStatistics& s) {
    const int percent = s.acting_keys == 0 ? 0 : (s.bbbv_solved * 100 + s.acting_keys / 2) / s.acting_keys;
    if (s.milliseconds <= 0) return {{}, decimal(percent)};
    const std::int64_t hundredths = (std::int64_t{s.bbbv_solved} * 100'000 + s.milliseconds / 2) / s.milliseconds;
    return {with_two_decimals(hundredths), decimal(percent)};
}

}  // namespace

GameStatistics game_statistics(const Game& game) {
    GameStatistics statistics;
    statistics.bbbv = board_3bv(game.board);
    statistics.bbbv_solved = solved_3bv(game.board);
    statistics.milliseconds = game.record.keys.empty() ? 0 : game.record.keys.back().time;
    statistics.acting_keys = game.acting_keys;
    return statistics;
}

std::string statistics_text(const GameStatistics& statistics) {
    const Figures f = figures(statistics);
    const std::string per_second = f.per_second.empty() ? "" : ", 3BV/s " + f.per_second;
    return "3BV " + decimal(statistics.bbbv) + ", 3BV solved " + decimal(statistics.bbbv_solved) + per_second +
           ", efficiency " + f.efficiency + "%";
}

std::string statistics_phrase(const GameStatistics& statistics) {
    const Figures f = figures(statistics);
    const std::string per_second = f.per_second.empty() ? "" : ", " + f.per_second + " 3BV per second";
    return "3BV " + decimal(statistics.bbbv) + ", 3BV solved " + decimal(statistics.bbbv_solved) + per_second +
           ", efficiency " + f.efficiency + " percent";
}

}  // namespace sapperon
