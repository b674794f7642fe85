#include "shell/title_screen.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/shell/shell_fixture.hpp"

namespace sapperon::testing {
namespace {

struct ExpectedCell {
    int row, column;
    int code, foreground, background;
};

TEST(TitleScreen, CellsOfTheVersionBoxTheCreditBarAndTheirShadows) {
    TextScreen screen;
    draw_title_screen(screen);

    const ExpectedCell cells[] = {
        {1, 28, ' ', 7, 0},   // left of the box: untouched
        {1, 29, ' ', 14, 4},  // the box, yellow on red
        {1, 30, 'S', 14, 4}, {1, 50, '0', 14, 4}, {1, 51, ' ', 14, 4},
        {1, 52, 220, 8, 0},                       // shadow right of the box
        {1, 53, ' ', 7, 0},  {2, 29, ' ', 7, 0},  // shadow below the box, columns 30 to 52
        {2, 30, 223, 8, 0},  {2, 52, 223, 8, 0},  {2, 53, ' ', 7, 0},
        {3, 1, ' ', 7, 0},                                              // the blue bar, columns 2 to 79
        {3, 2, 'F', 15, 1},                                             // second credit line from column 2
        {3, 17, 'D', 15, 1}, {3, 18, ' ', 15, 1}, {3, 53, 'A', 15, 1},  // first credit line from column 53
        {3, 79, ' ', 15, 1}, {3, 80, 220, 8, 0},                        // shadow right of the bar
        {4, 2, ' ', 7, 0},                                              // shadow below the bar, columns 3 to 80
        {4, 3, 223, 8, 0},   {4, 80, 223, 8, 0},  {5, 1, ' ', 7, 0},
    };
    for (const ExpectedCell& expected : cells) {
        SCOPED_TRACE(::testing::Message() << "row " << expected.row << ", column " << expected.column);
        const TextCellContent& cell = screen.cell(expected.row, expected.column);
        EXPECT_EQ(cell.code, expected.code);
        EXPECT_EQ(cell.foreground(), expected.foreground);
        EXPECT_EQ(cell.background(), expected.background);
        EXPECT_FALSE(cell.blink());
    }
    EXPECT_EQ(text_row(screen, 1, 29, 23), " SAPPERON Version 1.00 ");
    EXPECT_EQ(text_row(screen, 3, 2, 16), credit_line_2);
    EXPECT_EQ(text_row(screen, 3, 53, static_cast<int>(std::strlen(credit_line_1))), credit_line_1);
    // The last text written was on row 3; the cursor went on to the next row.
    EXPECT_EQ(screen.cursor_row(), 4);
    EXPECT_EQ(screen.cursor_column(), 1);
}

}  // namespace
}  // namespace sapperon::testing
