// The player who never guesses: boards it must win, boards that need a guess,
// the mine count deciding, and agreement with a player who tries every placement.
#include "game/solver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/random.hpp"
#include "tests/game/drawn_board.hpp"

namespace sapperon::testing {
namespace {

SolveResult solve(const DrawnBoard& board, Reasoning reasoning) {
    return solve_without_guessing(board.width, board.height, board.mines, board.first_cell, default_solver_work,
                                  reasoning)
        .result;
}

TEST(Solver, DrawnBoards) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        SolveResult local, whole_border;
    };
    const Case cases[] = {
        {"the first Enter floods all but the mine",
         {"o...", "....", "....", "...*"},
         SolveResult::solved,
         SolveResult::solved},
        {"a 2 beside its two covered squares",
         {"o...", "....", "**..", "...."},
         SolveResult::solved,
         SolveResult::solved},
        // The bottom row shows 1 1 2 1 1 above five covered squares: no number
        // alone settles one, but the second 1 holds the first one's squares and
        // one more, which is safe.
        {"a subset of squares", {"o....", ".....", ".....", ".*.*."}, SolveResult::solved, SolveResult::solved},
        // The left column: the 1 at the top settles (1,2); then one mine lies on
        // (1,1) or (3,1), and one on (3,1) or (4,1).  (3,1) alone is two mines in
        // all, (1,1) and (4,1) three: the count of mines decides, either way.
        {"two mines: the count decides",
         {".*..", "...o", "*...", "...."},
         SolveResult::needs_guess,
         SolveResult::solved},
        {"three mines: the count decides",
         {"**..", "...o", "....", "*..."},
         SolveResult::needs_guess,
         SolveResult::solved},
        // Two covered squares that every number sees alike, one mine between them.
        {"a choice of two", {"o.", "..", "*."}, SolveResult::needs_guess, SolveResult::needs_guess},
        {"a first Enter on a mine", {"x...", "....", "...."}, SolveResult::needs_guess, SolveResult::needs_guess},
        // A 1 and nothing else: its one mine may be on any of its eight squares.
        {"a lone number among covered squares",
         {"..*..", "*.o..", ".....", ".*.*."},
         SolveResult::needs_guess,
         SolveResult::needs_guess},
        {"a first Enter on a number", {"o*..", "....", "...."}, SolveResult::needs_guess, SolveResult::solved},
    };
    for (const Case& c : cases) {
        const DrawnBoard board = drawn_board(c.rows);
        EXPECT_EQ(solve(board, Reasoning::local), c.local) << c.what;
        EXPECT_EQ(solve(board, Reasoning::whole_border), c.whole_border) << c.what;
    }
}

TEST(Solver, ABudgetTooSmallGivesUpAndTheSameBoardCostsTheSame) {
    const DrawnBoard board = drawn_board({".*..", "...o", "*...", "...."});
    const SolveOutcome full = solve_without_guessing(board.width, board.height, board.mines, board.first_cell);
    ASSERT_EQ(full.result, SolveResult::solved);
    EXPECT_EQ(full.uncovered, 14);
    const SolveOutcome again = solve_without_guessing(board.width, board.height, board.mines, board.first_cell);
    EXPECT_EQ(again.work, full.work);
    const SolveOutcome short_of_work =
        solve_without_guessing(board.width, board.height, board.mines, board.first_cell, full.work - 1);
    EXPECT_EQ(short_of_work.result, SolveResult::gave_up);
}

TEST(Solver, RefusesWhatIsNotABoard) {
    const std::vector<int> mines{1};
    for (const auto& [width, height, first] :
         {std::array{0, 4, 1}, std::array{4, 4, 0}, std::array{4, 4, 17}, std::array{40, 40, 1}})
        EXPECT_EQ(solve_without_guessing(width, height, mines, first).result, SolveResult::needs_guess)
            << width << "x" << height << " from " << first;
}

// The perfect player, slowly: after each round of uncovering it tries every
// placement of the mines on the covered squares, keeps those that agree with every
// number shown, and uncovers each square that none of them mines.
bool wins_by_trying_every_placement(const DrawnBoard& board) {
    const int cells = board.width * board.height;
    std::vector<int> mined(cells, 0), value(cells, 0), open(cells, 0);
    for (const int n : board.mines) mined[n - 1] = 1;
    std::vector<std::vector<int>> around(cells);
    for (int n = 0; n < cells; ++n) {
        const int r = n / board.width, c = n % board.width;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                if ((dr || dc) && r + dr >= 0 && r + dr < board.height && c + dc >= 0 && c + dc < board.width)
                    around[n].push_back((r + dr) * board.width + c + dc);
    }
    auto neighbours = [&](int n) -> const std::vector<int>& { return around[n]; };
    for (int n = 0; n < cells; ++n)
        for (const int m : neighbours(n)) value[n] += mined[m];
    std::vector<int> stack;
    auto uncover = [&](int n) {
        stack.assign(1, n);
        while (!stack.empty()) {
            const int m = stack.back();
            stack.pop_back();
            if (open[m]) continue;
            open[m] = 1;
            if (value[m] == 0)
                for (const int k : neighbours(m)) stack.push_back(k);
        }
    };
    if (mined[board.first_cell - 1]) return false;
    uncover(board.first_cell - 1);
    const int mine_count = static_cast<int>(board.mines.size());
    while (std::count(open.begin(), open.end(), 1) < cells - mine_count) {
        std::vector<int> covered;
        for (int n = 0; n < cells; ++n)
            if (!open[n]) covered.push_back(n);
        std::vector<int> ever_mined(cells, 0);
        // Each placement as a choice of mine_count covered squares, in order.
        std::vector<char> chosen(covered.size(), 0);
        std::fill(chosen.end() - mine_count, chosen.end(), 1);
        std::vector<int> trial(cells, 0);
        do {
            std::fill(trial.begin(), trial.end(), 0);
            for (std::size_t i = 0; i < covered.size(); ++i) trial[covered[i]] = chosen[i];
            bool agrees = true;
            for (int n = 0; n < cells && agrees; ++n) {
                if (!open[n]) continue;
                int around = 0;
                for (const int m : neighbours(n)) around += trial[m];
                agrees = around == value[n];
            }
            if (agrees)
                for (int n = 0; n < cells; ++n) ever_mined[n] |= trial[n];
        } while (std::next_permutation(chosen.begin(), chosen.end()));
        bool progress = false;
        for (const int n : covered)
            if (!ever_mined[n]) {
                uncover(n);
                progress = true;
            }
        if (!progress) return false;
    }
    return true;
}

TEST(Solver, WinsExactlyTheSmallBoardsThatTryingEveryPlacementWins) {
    Random random;
    random.seed(29);
    auto below = [&](int n) { return std::min(n - 1, static_cast<int>(random.next() * static_cast<float>(n))); };
    Solver solver;  // one for all sizes, as a dealer keeps it
    int solved = 0;
    const int boards = 300;
    for (int round = 0; round < boards; ++round) {
        DrawnBoard board;
        board.width = 3 + below(4);
        board.height = 3 + below(3);
        const int cells = board.width * board.height;
        const int mine_count = 1 + below(std::min(6, cells / 3));
        while (static_cast<int>(board.mines.size()) < mine_count) {
            const int n = 1 + below(cells);
            if (std::find(board.mines.begin(), board.mines.end(), n) == board.mines.end()) board.mines.push_back(n);
        }
        do board.first_cell = 1 + below(cells);
        while (std::find(board.mines.begin(), board.mines.end(), board.first_cell) != board.mines.end());
        const bool wins = wins_by_trying_every_placement(board);
        const SolveOutcome outcome = solver.solve(board.width, board.height, board.mines, board.first_cell);
        ASSERT_NE(outcome.result, SolveResult::gave_up);
        EXPECT_EQ(outcome.result == SolveResult::solved, wins)
            << board.width << "x" << board.height << " round " << round;
        solved += wins ? 1 : 0;
    }
    // Both kinds of board were met.
    EXPECT_GT(solved, boards / 5);
    EXPECT_LT(solved, boards * 4 / 5);
}

}  // namespace
}  // namespace sapperon::testing
