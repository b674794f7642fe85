#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/board_drawing.hpp"
#include "tests/game/game_fixture.hpp"

namespace sapperon::testing {
namespace {

struct BoardSize {
    std::int16_t width, height;
};

class TapGridTest : public GameTest, public ::testing::WithParamInterface<BoardSize> {};

// The board's tap grid lies square for square on the drawn board, whatever half
// square the board is moved by, and its cursor is the game's at every key.
TEST_P(TapGridTest, LiesOnTheSquaresAndFollowsTheCursor) {
    const BoardSize size = GetParam();
    board(size.width, size.height, {size.width * size.height});  // the last cell
    press(keys::right);
    press(keys::down, 2);
    press(keys::left);
    EXPECT_FALSE(play());

    const std::vector<std::pair<int, int>> cursors = {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 2}};
    ASSERT_EQ(platform.tap_grid_at_poll.size(), cursors.size());  // the last poll found no key
    for (std::size_t i = 0; i < cursors.size(); ++i) {
        const TapGrid& grid = platform.tap_grid_at_poll[i];
        EXPECT_EQ(std::pair(grid.cursor_column, grid.cursor_row), cursors[i]) << "at poll " << i;
    }
    const TapGrid& grid = platform.tap_grid;
    EXPECT_EQ(grid.columns, size.width);
    EXPECT_EQ(grid.rows, size.height);
    EXPECT_EQ(std::pair(grid.cell_width, grid.cell_height), std::pair(20, 20));
    EXPECT_TRUE(grid.long_press_marks);
    // Each cell's top left pixel is its square's light edge and its bottom right one
    // the dark edge (both the cursor's yellow on its cell); above and left of the
    // grid lies the frame.
    const Framebuffer& screen = platform.graphics();
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            const bool cursor = column == grid.cursor_column && row == grid.cursor_row;
            const int x = grid.left + column * grid.cell_width, y = grid.top + row * grid.cell_height;
            ASSERT_EQ(screen.at(x, y), cursor ? colour::yellow : covered_look.light) << column << "," << row;
            ASSERT_EQ(screen.at(x + 19, y + 19), cursor ? colour::yellow : covered_look.dark) << column << "," << row;
        }
    }
    EXPECT_EQ(screen.at(grid.left - 1, grid.top - 1), frame_look.dark);
}

INSTANTIATE_TEST_SUITE_P(Boards, TapGridTest,
                         ::testing::Values(BoardSize{9, 9}, BoardSize{10, 9}, BoardSize{9, 10}, BoardSize{4, 4},
                                           BoardSize{30, 21}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

using FinishedBoardTest = GameTest;

// The finished board takes no taps: one would end the look at it unasked.
TEST_F(FinishedBoardTest, TakesNoTapsWhenLost) {
    board(4, 4, {1});
    press(keys::enter);
    EXPECT_FALSE(play());
    ASSERT_EQ(platform.tap_grid_at_poll.size(), 2U);
    EXPECT_EQ(platform.tap_grid_at_poll[0].columns, 4);
    EXPECT_EQ(platform.tap_grid_at_poll[1], TapGrid{});
}

TEST_F(FinishedBoardTest, TakesNoTapsWhenWon) {
    board(4, 4, {16});
    press(keys::enter);  // the flood opens every safe cell
    EXPECT_FALSE(play());
    ASSERT_EQ(game.board.areas_left, 0);
    ASSERT_EQ(platform.tap_grid_at_poll.size(), 2U);
    EXPECT_EQ(platform.tap_grid_at_poll[0].columns, 4);
    EXPECT_EQ(platform.tap_grid_at_poll[1], TapGrid{});
}

}  // namespace
}  // namespace sapperon::testing
