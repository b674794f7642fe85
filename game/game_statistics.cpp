#include "game/game_statistics.hpp"

#include <algorithm>
#include <vector>

#include "game/board_rules.hpp"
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
    std::string per_second;  // 3BV solved per second, two decimals
    std::string efficiency;  // whole percent
};

Figures figures(const GameStatistics& s) {
    const std::int64_t milliseconds = std::max<std::int64_t>(s.milliseconds, 1);
    const std::int64_t hundredths = (std::int64_t{s.bbbv_solved} * 100'000 + milliseconds / 2) / milliseconds;
    const int percent = s.acting_keys == 0 ? 0 : (s.bbbv_solved * 100 + s.acting_keys / 2) / s.acting_keys;
    return {with_two_decimals(hundredths), decimal(percent)};
}

}  // namespace

GameStatistics board_statistics(const Board& board) {
    const Minefield& field = board.field;
    const int cells = board.width * board.height;
    GameStatistics statistics;
    // Each opening's squares, found from its first empty square in cell order.
    std::vector<int> opening_of(static_cast<std::size_t>(cells) + 1, 0);
    int openings = 0;
    for (int n = 1; n <= cells; ++n) {
        if (field.content[n] != 0 || opening_of[static_cast<std::size_t>(n)] != 0) continue;
        ++openings;
        bool solved = false;
        std::vector<int> reached{n};
        opening_of[static_cast<std::size_t>(n)] = openings;
        while (!reached.empty()) {
            const int m = reached.back();
            reached.pop_back();
            if (field.content[m] != 0) continue;  // a number at the edge of the opening
            solved = solved || field.uncovered[m] == 1;
            for (const int k : neighbours(board, m)) {
                auto& label = opening_of[static_cast<std::size_t>(k)];
                if (label == 0) {
                    label = openings;
                    reached.push_back(k);
                }
            }
        }
        ++statistics.bbbv;
        if (solved) ++statistics.bbbv_solved;
    }
    for (int n = 1; n <= cells; ++n) {
        if (field.content[n] == mine || opening_of[static_cast<std::size_t>(n)] != 0) continue;
        ++statistics.bbbv;
        if (field.uncovered[n] == 1) ++statistics.bbbv_solved;
    }
    return statistics;
}

GameStatistics game_statistics(const Game& game) {
    GameStatistics statistics = board_statistics(game.board);
    statistics.milliseconds = game.record.keys.empty() ? 0 : game.record.keys.back().time;
    statistics.acting_keys = game.acting_keys;
    return statistics;
}

std::string statistics_text(const GameStatistics& statistics) {
    const Figures f = figures(statistics);
    return "3BV " + decimal(statistics.bbbv) + ", 3BV solved " + decimal(statistics.bbbv_solved) + ", 3BV/s " +
           f.per_second + ", efficiency " + f.efficiency + "%";
}

std::string statistics_phrase(const GameStatistics& statistics) {
    const Figures f = figures(statistics);
    return "3BV " + decimal(statistics.bbbv) + ", 3BV solved " + decimal(statistics.bbbv_solved) + ", " + f.per_second +
           " 3BV per second, efficiency " + f.efficiency + " percent";
}

}  // namespace sapperon
