// Dealing a board on the first Enter: where the mines may go, that the game's
// random numbers deal it again alike, and that what is promised needs no guess.
#include "game/no_guess_deal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/board_rules.hpp"
#include "game/minefield.hpp"
#include "game/solver.hpp"

namespace sapperon::testing {
namespace {

Random seeded(double seed) {
    Random random;
    random.seed(seed);
    return random;
}

bool beside(int width, int a, int b) {
    return std::abs((a - 1) / width - (b - 1) / width) <= 1 && std::abs((a - 1) % width - (b - 1) % width) <= 1;
}

TEST(NoGuessDeal, TheFirstSquareAndWhereThereIsRoomItsNeighboursStayFree) {
    struct Case {
        int width, height, mines, first_cell;
        bool neighbours_free;
    };
    const Case cases[] = {
        {9, 9, 10, 41, true},   {9, 9, 10, 1, true}, {9, 9, 10, 81, true},
        {30, 16, 99, 17, true}, {4, 4, 7, 6, true},  // 16 - 9: just room for the neighbours
        {4, 4, 8, 6, false},                         // one more: only the square itself
        {4, 4, 8, 1, false},                         // the rule follows the count, even in a corner with room
        {4, 4, 15, 16, false},                       // every other square a mine
    };
    for (const Case& c : cases) {
        for (double seed = 0; seed < 20; ++seed) {
            Random random = seeded(seed);
            const std::vector<int> mines = deal_safe_first_move(c.width, c.height, c.mines, c.first_cell, random);
            ASSERT_EQ(static_cast<int>(mines.size()), c.mines);
            EXPECT_TRUE(std::is_sorted(mines.begin(), mines.end()));
            EXPECT_EQ(std::adjacent_find(mines.begin(), mines.end()), mines.end());
            for (const int n : mines) {
                EXPECT_TRUE(n >= 1 && n <= c.width * c.height);
                EXPECT_NE(n, c.first_cell);
                EXPECT_FALSE(c.neighbours_free && beside(c.width, n, c.first_cell)) << n;
            }
        }
    }
}

TEST(NoGuessDeal, ABoardWithoutSquaresGetsNoMines) {
    Random random = seeded(1);
    EXPECT_TRUE(deal_first_move_board(0, 9, 10, 1, random).mines.empty());
    EXPECT_TRUE(deal_safe_first_move(9, -1, 10, 1, random).empty());
}

TEST(NoGuessDeal, TheSameRandomNumbersDealTheSameBoard) {
    for (double seed : {1.0, 4321.5}) {
        Random first = seeded(seed), second = seeded(seed);
        const Deal a = deal_first_move_board(16, 16, 40, 120, first);
        const Deal b = deal_first_move_board(16, 16, 40, 120, second);
        EXPECT_EQ(a.mines, b.mines);
        EXPECT_EQ(a.needs_no_guess, b.needs_no_guess);
        EXPECT_EQ(first.next(), second.next());  // and leave the numbers alike for what follows
    }
    Random other = seeded(2);
    Random again = seeded(1);
    EXPECT_NE(deal_first_move_board(16, 16, 40, 120, other).mines, deal_first_move_board(16, 16, 40, 120, again).mines);
}

TEST(NoGuessDeal, DealtBoardsOpenAnAreaAndNeedNoGuess) {
    struct Case {
        int width, height, mines, rounds;
    };
    Solver solver;
    int round = 0;
    for (const Case& c : {Case{9, 9, 10, 20}, Case{16, 16, 40, 8}, Case{30, 16, 99, 3}}) {
        for (int i = 0; i < c.rounds; ++i, ++round) {
            Random random = seeded(round);
            // Anywhere on the board, corners and edges too.
            const int first = 1 + (round * 37) % (c.width * c.height);
            const Deal deal = deal_first_move_board(c.width, c.height, c.mines, first, random);
            ASSERT_TRUE(deal.needs_no_guess) << c.width << "x" << c.height << " round " << round;
            EXPECT_EQ(solver.solve(c.width, c.height, deal.mines, first).result, SolveResult::solved);
            // The game's own rules open more than the square itself.
            Board board;
            board.width = c.width;
            board.height = c.height;
            board.mines = c.mines;
            board.areas_left = c.width * c.height - c.mines;
            for (const int n : deal.mines) board.field.content[n] = mine;
            count_neighbours(board);
            board.cursor = board.position_of(first);
            const Opening opening = uncover_cell(board);
            EXPECT_EQ(opening.outcome, Opening::safe);
            EXPECT_GT(opening.opened.size(), 1U);
        }
    }
}

TEST(NoGuessDeal, WithinItsLimitsADenseBoardKeepsTheSafeFirstMoveOnly) {
    // A quarter of a small board mined rarely comes out without a guess.
    for (const DealLimits limits : {DealLimits{3, 40'000'000}, DealLimits{2000, 1}}) {
        Random random = seeded(7);
        const Deal deal = deal_first_move_board(8, 8, 16, 28, random, limits);
        EXPECT_FALSE(deal.needs_no_guess);
        ASSERT_EQ(deal.mines.size(), 16U);
        for (const int n : deal.mines) EXPECT_FALSE(beside(8, n, 28));
    }
}

}  // namespace
}  // namespace sapperon::testing
