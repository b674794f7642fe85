/*
 * Deals mines around the first opened cell by listing the allowed squares and drawing from them at
 * random. One entry point returns a single such placement; the other hands each placement to the
 * solver until one is solved or a limit is reached. Both use only the caller's random numbers, so
 * equal numbers give equal boards.
 */
#include "game/no_guess_deal.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/solver.hpp"
#include "platform/digits.hpp"

namespace sapperon {

namespace {

// The squares a mine may go on (none on a board without squares).
std::vector<int> free_squares(int width, int height, int mines, int first_cell) {
    if (width < 1 || height < 1) return {};
    const int cells = width * height;
    // The nine are the first cell and its eight neighbours. A 9 x 9 board keeps them all free up
    // to 72 mines; beyond that only the first cell is spared.
    const bool room_around = mines <= cells - 9;
    const int first_row = (first_cell - 1) / width;
    const int first_column = (first_cell - 1) % width;
    std::vector<int> squares;
    squares.reserve(static_cast<std::size_t>(cells));
    for (int n = 1; n <= cells; ++n) {
        const int row = (n - 1) / width;
        const int column = (n - 1) % width;
        const bool beside = std::abs(row - first_row) <= 1 && std::abs(column - first_column) <= 1;
        if (n == first_cell || (room_around && beside)) continue;
        squares.push_back(n);
    }
    return squares;
}

// The first `mines` squares of a shuffle of `squares`, ascending.
std::vector<int> draw(std::vector<int>& squares, int mines, Random& random) {
    const int total = static_cast<int>(squares.size());
    const int count = std::clamp(mines, 0, total);
    for (int i = 0; i < count; ++i) {
        const int left = total - i;
        // One step of a partial shuffle: with 80 squares left, 0.5 picks the one 40 places on. The
        // min keeps the pick in range should the float product round up to `left`.
        const int pick = std::min(left - 1, static_cast<int>(std::trunc(random.next() * static_cast<float>(left))));
        std::swap(squares[i], squares[i + pick]);
    }
    std::vector<int> chosen(squares.begin(), squares.begin() + count);
    sort_numbers(chosen);
    return chosen;
}

}  // namespace

std::vector<int> deal_safe_first_move(int width, int height, int mines, int first_cell, Random& random) {
    std::vector<int> squares = free_squares(width, height, mines, first_cell);
    return draw(squares, mines, random);
}

Deal deal_first_move_board(int width, int height, int mines, int first_cell, Random& random, const DealLimits& limits) {
    Deal deal;
    if (width < 1 || height < 1) return deal;
    std::vector<int> squares = free_squares(width, height, mines, first_cell);
    Solver solver;
    std::int64_t work_left = limits.work;
    for (int attempt = 0; attempt < std::max(1, limits.attempts); ++attempt) {
        std::sort(squares.begin(), squares.end());  // every placement shuffles the same list
        deal.mines = draw(squares, mines, random);
        ++deal.placements;
        const SolveOutcome outcome = solver.solve(width, height, deal.mines, first_cell, work_left);
        deal.work += outcome.work;
        if (outcome.result == SolveResult::solved) {
            deal.needs_no_guess = true;
            return deal;
        }
        // The placements share one budget: after a solve of 4,000,000 steps out of 10,000,000 the
        // next may use 6,000,000. Once it is spent, the last placement stands as one that may need
        // a guess.
        work_left -= outcome.work;
        if (work_left <= 0) break;
    }
    return deal;
}

}  // namespace sapperon
