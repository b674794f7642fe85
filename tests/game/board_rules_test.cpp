// The rules of the board on their own, with no screen: what opens, in what order,
// and what the end of a game picks out.
#include "game/board_rules.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace sapperon {
namespace {

// A board of the given size with mines on the given cells, counted and ready.
Board board_with(int width, int height, const std::vector<int>& mines) {
    Board board;
    board.width = width;
    board.height = height;
    board.mines = static_cast<int>(mines.size());
    board.areas_left = width * height - board.mines;
    board.mines_left = board.mines;
    for (const int n : mines) board.field.content[n] = mine;
    count_neighbours(board);
    return board;
}

TEST(BoardRules, AnEmptyCellOpensFirstAndTheFloodFollowsInSweepOrder) {
    // 4x4, the mine in the bottom-right corner: one sweep from the top-left opens
    // the rest row by row, each cell's covered neighbours in reading order.
    Board board = board_with(4, 4, {16});
    const Opening opening = uncover_cell(board);
    EXPECT_EQ(opening.outcome, Opening::safe);
    EXPECT_EQ(opening.opened, (std::vector<int>{1, 2, 5, 6, 3, 7, 4, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(board.areas_left, 0);
    EXPECT_TRUE(is_won(board));
}

TEST(BoardRules, FlagsAndOpenCellsRefuseAndAMineLoses) {
    Board board = board_with(4, 4, {2});
    board.cursor = {1, 2};
    EXPECT_EQ(cycle_mark(board), flag);
    EXPECT_EQ(board.mines_left, 0);
    EXPECT_EQ(uncover_cell(board).outcome, Opening::refused);

    board.cursor = {1, 1};  // a 1 next to the mine: it opens alone
    EXPECT_EQ(uncover_cell(board).opened, std::vector<int>{1});
    EXPECT_EQ(uncover_cell(board).outcome, Opening::refused);
    EXPECT_EQ(cycle_mark(board), std::nullopt) << "an open cell takes no mark";
    EXPECT_EQ(board.areas_left, 14);

    board.cursor = {1, 2};
    EXPECT_EQ(cycle_mark(board), question_mark);
    EXPECT_EQ(board.mines_left, 1);
    const Opening blast = uncover_cell(board);
    EXPECT_EQ(blast.outcome, Opening::mine);
    EXPECT_EQ(blast.opened, std::vector<int>{2});
    EXPECT_EQ(board.areas_left, 13) << "the mine counts as an uncovering";
    EXPECT_FALSE(is_won(board));
}

TEST(BoardRules, TheEndOfAGamePicksTheUnflaggedMinesAndTheWrongFlags) {
    Board board = board_with(4, 4, {1, 16});
    board.field.mark[1] = flag;    // right
    board.field.mark[6] = flag;    // wrong, still covered
    board.field.mark[7] = flag;    // wrong, but the flood opened it
    board.field.uncovered[7] = 1;  // (a flood opens flagged cells)
    board.field.mark[11] = question_mark;
    EXPECT_EQ(unflagged_mines(board), std::vector<int>{16});
    EXPECT_EQ(wrong_flags(board), std::vector<int>{6});
}

TEST(BoardRules, TheCursorStaysOnTheBoard) {
    Board board = board_with(5, 4, {});
    EXPECT_FALSE(move_cursor(board, Direction::up));
    EXPECT_FALSE(move_cursor(board, Direction::left));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(move_cursor(board, Direction::right));
    EXPECT_FALSE(move_cursor(board, Direction::right));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(move_cursor(board, Direction::down));
    EXPECT_FALSE(move_cursor(board, Direction::down));
    EXPECT_EQ(board.cursor, (CellPosition{4, 5}));
    EXPECT_EQ(board.cursor_cell(), 20);
    EXPECT_EQ(board.position_of(20), board.cursor);
}

}  // namespace
}  // namespace sapperon
