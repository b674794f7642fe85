// A board's 3BV and the part of it a game has done, on boards counted by hand.
#include "game/board_statistics.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/game/drawn_board.hpp"

namespace sapperon::testing {
namespace {

TEST(BoardStatistics, ThreeBVCountsEachOpeningOnceAndEachLoneNumber) {
    struct Case {
        std::vector<std::string> rows;
        int expected;
    };
    const Case cases[] = {
        {{"...", "...", "..."}, 1},  // one opening is the whole board
        {{"...", ".*.", "..."}, 8},  // no empty square: every number on its own
        {{"**", "**"}, 0},           // nothing to uncover
        {{"..*.."}, 2},              // an opening on each side of the mine
        // Three openings (the top middle, the bottom corners); the 2s border two
        // of them and count in neither; no number is alone.
        {{"*...*", ".....", "..*.."}, 3},
        // Two openings (top right, bottom left) and four numbers beside no empty
        // square: (1,2), (2,1), (3,4), (4,3).
        {{"*...", ".*..", "..*.", "...*"}, 6},
    };
    for (const Case& c : cases) {
        const DrawnBoard board = drawn_board(c.rows);
        EXPECT_EQ(board_3bv(board.width, board.height, board.mines), c.expected) << c.rows.front();
    }
}

TEST(BoardStatistics, SolvedThreeBVCountsOnlyWhatIsFullyUncovered) {
    // The diagonal board: the top-right opening is (1,3), (1,4), (2,3), (2,4);
    // the lone numbers include (1,2).
    const DrawnBoard board = drawn_board({"*...", ".*..", "..*.", "...*"});
    auto uncovered_cells = [](std::initializer_list<int> cells) {
        std::array<std::int16_t, 17> uncovered{};
        for (const int n : cells) uncovered[n] = 1;
        return uncovered;
    };
    struct Case {
        std::array<std::int16_t, 17> uncovered;
        int expected;
    };
    const Case cases[] = {
        {uncovered_cells({}), 0},
        {uncovered_cells({3, 4, 7, 8, 2}), 2},                            // the opening and a lone number
        {uncovered_cells({3, 4, 7}), 0},                                  // the opening short of one number
        {uncovered_cells({2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15}), 6},  // won: all of it
    };
    for (const Case& c : cases) EXPECT_EQ(solved_3bv(board.width, board.height, board.mines, c.uncovered), c.expected);
}

TEST(BoardStatistics, TheGameInProgressIsReadFromItsBoard) {
    Board board;
    board.width = 4;
    board.height = 4;
    for (const int n : {1, 6, 11, 16}) board.field.content[n] = mine;
    count_neighbours(board);
    for (const int n : {3, 4, 7, 8}) board.field.uncovered[n] = 1;
    EXPECT_EQ(board_3bv(board), 6);
    EXPECT_EQ(solved_3bv(board), 1);
}

}  // namespace
}  // namespace sapperon::testing
