// What the game puts on the screen: the board, the cursor, the marks, the status
// line and the pictures at the end of a game.
#include <gtest/gtest.h>

#include "game/board_drawing.hpp"
#include "game/play_loop.hpp"
#include "gfx/number_text.hpp"
#include "platform/headless/screen_reading.hpp"
#include "tests/game/game_fixture.hpp"

namespace sapperon::testing {
namespace {

// The characters of the 8x8 text cells from (row, column) on, read back from the
// lit pixels as the script driver reads them.
std::string text_at(const Framebuffer& screen, float row, float column, int length) {
    return headless::read_graphics_screen(screen, row, column, length);
}

// The colour of the top band of the first lit pixel of the text cell.
int top_band_colour(const Framebuffer& screen, float row, float column) {
    const int x0 = to_pixel(8 * column - 8);
    const int y0 = to_pixel(8 * row - 8);
    for (int r = 0; r < 2; ++r)
        for (int j = 0; j < 8; ++j)
            if (screen.at(x0 + j, y0 + r) != 0) return screen.at(x0 + j, y0 + r);
    return -1;
}

class ScreenTest : public GameTest {
protected:
    const Framebuffer& screen() { return platform.graphics(); }
    int at(int x, int y) { return screen().at(x, y); }
    std::string status() { return text_at(screen(), 60, 10, 62); }
    std::string status_value(float column) { return text_at(screen(), 60, column, 4); }

    // Pixel (x, y) of the cell in row r, column c, measured from the cell's corner.
    int cell_pixel(int r, int c, int x, int y) {
        const int left = to_pixel(20 * (column_offset(game.board) + static_cast<float>(c)));
        const int top = to_pixel(20 * (row_offset(game.board) + static_cast<float>(r)));
        return at(left + x, top + y);
    }
    // The colours of a cell's four edges, read at their middles: top, left, bottom, right.
    std::array<int, 4> edges(int r, int c) {
        return {cell_pixel(r, c, 10, 0), cell_pixel(r, c, 0, 10), cell_pixel(r, c, 10, 19), cell_pixel(r, c, 19, 10)};
    }
    // Pixel (j, i) of the glyph in the cell, counted from the sprite's corner.
    int glyph_pixel(int r, int c, int j, int i) { return cell_pixel(r, c, 3 + j, 4 + i); }

    void keep_playing() {
        try {
            play_loop(platform, game);
        } catch (const OutOfKeys&) {
        }
    }
};

const std::vector<int> scattered_mines = {2, 9, 20, 30, 40, 50, 60, 70, 80, 81};
const std::array<int, 4> raised = {15, 15, 8, 8};
const std::array<int, 4> flat = {7, 7, 7, 7};
const std::array<int, 4> yellow = {14, 14, 14, 14};

TEST_F(ScreenTest, EasyBoardAndStatusLine) {
    board(9, 9, scattered_mines);
    EXPECT_FALSE(play());
    // The frame: 210 to 429 across, 120 to 339 down, lit from the top left.
    EXPECT_EQ(at(210, 130), 7);
    EXPECT_EQ(at(215, 120), 7);
    EXPECT_EQ(at(215, 125), 8);
    EXPECT_EQ(at(424, 334), 8);
    EXPECT_EQ(at(209, 130), 0);
    EXPECT_EQ(at(215, 119), 0);
    EXPECT_EQ(at(430, 334), 0);
    EXPECT_EQ(at(424, 340), 0);
    // Covered cells, with the cursor's outline on the first one.
    EXPECT_EQ(edges(1, 1), yellow);
    EXPECT_EQ(cell_pixel(1, 1, 10, 10), 7);
    for (int n = 2; n <= 81; ++n) {
        const int r = (n - 1) / 9 + 1, c = (n - 1) % 9 + 1;
        ASSERT_EQ(edges(r, c), raised) << n;
        ASSERT_EQ(cell_pixel(r, c, 10, 10), 7) << n;
    }
    EXPECT_EQ(at(230, 140), 14);
    EXPECT_EQ(at(409, 319), 8);
    EXPECT_EQ(status(), "AREAS LEFT: 71    MINES LEFT: 10    TIME: 0      LEVEL: EASY  ");
    EXPECT_EQ(top_band_colour(screen(), 60, 10), 14);  // labels yellow on top
    EXPECT_EQ(top_band_colour(screen(), 60, 22), 15);  // values white on top
    EXPECT_EQ(top_band_colour(screen(), 60, 66), 15);
}

TEST_F(ScreenTest, BoardsAtTheScreensEdges) {
    board(30, 21, {1});
    EXPECT_FALSE(play());
    EXPECT_EQ(at(0, 10), 7);    // left side of the frame
    EXPECT_EQ(at(635, 10), 8);  // right side
    EXPECT_EQ(at(10, 0), 7);    // top
    EXPECT_EQ(at(10, 455), 8);  // bottom, ending at 459
    EXPECT_EQ(at(10, 460), 0);
    EXPECT_EQ(status(), "AREAS LEFT: 629   MINES LEFT: 1     TIME: 0      LEVEL: CUSTOM");

    board(4, 4, {1});
    EXPECT_FALSE(play());
    EXPECT_EQ(at(259, 175), 0);  // the whole screen was cleared
    EXPECT_EQ(at(260, 175), 7);
    EXPECT_EQ(at(375, 285), 8);
    EXPECT_EQ(at(380, 285), 0);
}

TEST_F(ScreenTest, HardBoardChangedAndChangedBackShowsHard) {
    board(30, 16, std::vector<int>(99));
    for (int i = 0; i < 99; ++i) (*platform.fixed_mines)[static_cast<std::size_t>(i)] = i + 1;
    raise_mines(game.settings);
    lower_mines(game.settings);
    EXPECT_FALSE(play());
    EXPECT_EQ(text_at(screen(), 60, 59, 13), "LEVEL: HARD  ");
    EXPECT_EQ(at(0, 60), 7);
    EXPECT_EQ(at(639, 60), 0);
    EXPECT_EQ(at(635, 60), 8);
}

TEST_F(ScreenTest, ClockShowsEachNewSecond) {
    platform.set_clock(23, 59, 55, 0.9);
    board(9, 9, scattered_mines);
    platform.seconds_per_poll = 0.05;
    press("", 1);  // still the start second: nothing drawn
    EXPECT_FALSE(play());
    EXPECT_EQ(status_value(51), " 0  ");
    press("", 2);  // 23:59:56
    keep_playing();
    EXPECT_EQ(status_value(51), " 1  ");
    platform.advance(9);  // 00:00:05
    press("");
    keep_playing();
    EXPECT_EQ(status_value(51), " 10 ");
}

TEST_F(ScreenTest, MarksCycleOnTheCell) {
    board(9, 9, scattered_mines);
    press(keys::right, 2);
    press(keys::space);
    EXPECT_FALSE(play());
    EXPECT_EQ(glyph_pixel(1, 3, 6, 0), 8);  // the flag's pole
    EXPECT_EQ(glyph_pixel(1, 3, 0, 3), 4);  // its pennant
    EXPECT_EQ(glyph_pixel(1, 3, 0, 0), 7);  // the patch around it
    EXPECT_EQ(edges(1, 3), yellow);
    EXPECT_EQ(status_value(39), " 9  ");

    press(keys::space);
    keep_playing();
    EXPECT_EQ(glyph_pixel(1, 3, 6, 0), 0);  // the question mark's top bar
    EXPECT_EQ(glyph_pixel(1, 3, 0, 3), 7);  // no pennant left
    EXPECT_EQ(status_value(39), " 10 ");

    press(keys::space);
    keep_playing();
    for (int y = 1; y < 19; ++y)
        for (int x = 1; x < 19; ++x) ASSERT_EQ(cell_pixel(1, 3, x, y), 7) << x << "," << y;
    EXPECT_EQ(edges(1, 3), yellow);
    EXPECT_EQ(status_value(39), " 10 ");
}

TEST_F(ScreenTest, ElevenFlagsShowMinusOne) {
    board(9, 9, scattered_mines);
    for (int i = 0; i < 9; ++i) {
        press(keys::space);
        press(keys::right);
    }
    press(keys::down);
    press(keys::space);
    press(keys::left);
    press(keys::space);
    EXPECT_FALSE(play());
    EXPECT_EQ(status_value(39), "-1  ");
}

TEST_F(ScreenTest, CursorLeavesEachCellWithItsOwnEdges) {
    board(9, 9, scattered_mines);
    press(keys::left);  // off the board: nothing
    press(keys::up);
    press(keys::enter);  // cell 1 shows 1
    press(keys::down);   // leaves an uncovered cell
    press(keys::space);  // flag cell 10
    press(keys::right);  // leaves a covered, flagged cell
    EXPECT_FALSE(play());
    EXPECT_EQ(edges(1, 1), flat);
    EXPECT_EQ(glyph_pixel(1, 1, 7, 0), 1);  // the digit one
    EXPECT_EQ(edges(2, 1), raised);
    EXPECT_EQ(glyph_pixel(2, 1, 6, 0), 8);  // the flag stays
    EXPECT_EQ(edges(2, 2), yellow);

    press(keys::left);
    press(keys::up);
    press(keys::up);  // off the board: the cursor stays yellow
    keep_playing();
    EXPECT_EQ(edges(2, 1), raised);
    EXPECT_EQ(edges(1, 1), yellow);
}

// Keys that change nothing leave every pixel alone: no cell, no cursor and no
// status value is drawn again, and the clock draws nothing in its start second.
TEST_F(ScreenTest, KeysThatChangeNothingDrawNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> before;
        std::string key;
    };
    const Case cases[] = {
        {"Space on an uncovered cell", {keys::enter}, keys::space},
        {"Enter on an uncovered cell", {keys::enter}, keys::enter},
        {"Enter on a flagged cell", {keys::space}, keys::enter},
        {"left at the left edge", {}, keys::left},
        {"up at the top edge", {}, keys::up},
        {"right at the right edge", std::vector<std::string>(8, keys::right), keys::right},
        {"down at the bottom edge", std::vector<std::string>(8, keys::down), keys::down},
        {"a key without a meaning", {}, "a"},
        {"the status key", {}, "S"},
        {"the status key in lower case", {keys::right}, "s"},
        {"the first look at the clock, in the start second", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform.keys.clear();
        platform.set_clock(12, 0, 0, 0.25);
        game.clock.last_clock_second = -1;  // a second the clock has not shown
        board(9, 9, scattered_mines);
        platform.voice = true;  // what the game says stays beside the picture
        for (const std::string& key : c.before) press(key);
        EXPECT_FALSE(play());
        platform.graphics().take_dirty();
        press(c.key);
        keep_playing();
        EXPECT_FALSE(platform.graphics().dirty());
    }
}

const std::vector<int> walled_board = {3, 12, 21, 30, 39, 48, 57, 58, 59, 60, 61, 62, 63};

TEST_F(ScreenTest, UncoveringAndTheFlood) {
    // A flag on cell 2, then Enter on the empty cell 1 beside it.
    board(9, 9, walled_board);
    press(keys::right);
    press(keys::space);
    press(keys::left);
    press(keys::enter);
    EXPECT_FALSE(play());
    EXPECT_EQ(edges(1, 1), yellow);  // the cell of the Enter keeps the cursor
    EXPECT_EQ(cell_pixel(1, 1, 10, 10), 7);
    EXPECT_EQ(edges(1, 2), flat);           // the flooded cells have flat edges at once
    EXPECT_EQ(glyph_pixel(1, 2, 1, 0), 2);  // the flag gave way to a two
    EXPECT_EQ(glyph_pixel(1, 2, 0, 3), 7);
    EXPECT_EQ(edges(2, 1), flat);
    EXPECT_EQ(cell_pixel(2, 1, 10, 10), 7);
    EXPECT_EQ(edges(1, 3), raised);
    EXPECT_EQ(status_value(21), " 36 ");
    EXPECT_EQ(status_value(39), " 12 ");  // the flag still counts
}

TEST_F(ScreenTest, LossShowsTheMineAndCrossesTheWrongFlags) {
    board(9, 9, walled_board);
    press(keys::right);
    press(keys::space);  // a flag on cell 2, which the flood then opens
    press(keys::left);
    press(keys::enter);
    press(keys::right, 4);
    press(keys::space);  // a wrong flag on the covered safe cell 5
    press(keys::left, 2);
    press(keys::down);
    press(keys::space);  // a right flag on the mine in cell 12
    press(keys::up);
    press(keys::enter);                      // the mine in cell 3
    EXPECT_FALSE(play());                    // the keys ran out in the wait at the end
    EXPECT_EQ(glyph_pixel(1, 5, 1, 0), 12);  // the cross
    EXPECT_EQ(glyph_pixel(1, 5, 6, 0), 8);   // the flag through its gaps
    EXPECT_EQ(glyph_pixel(2, 3, 1, 0), 7);   // a right flag stays plain
    EXPECT_EQ(glyph_pixel(2, 3, 6, 0), 8);
    EXPECT_EQ(glyph_pixel(1, 2, 1, 0), 2);  // the opened cell keeps its number
    // The exploded cell: a red face with light red and dark grey edges, the mine on it.
    EXPECT_EQ(edges(1, 3), (std::array<int, 4>{12, 12, 8, 8}));
    EXPECT_EQ(glyph_pixel(1, 3, 1, 0), 0);
    EXPECT_EQ(glyph_pixel(1, 3, 2, 0), 8);
    EXPECT_EQ(glyph_pixel(1, 3, 3, 0), 4);
    EXPECT_EQ(glyph_pixel(1, 3, 5, 0), 7);
    EXPECT_EQ(cell_pixel(1, 3, 1, 1), 4);
    EXPECT_EQ(status_value(21), " 35 ");  // the mine counted as well
}

TEST_F(ScreenTest, WinFlagsEveryMineAndShowsNoMinesLeft) {
    // 4x4, mines in cells 1 and 4; a question mark on 4, flags on 13 to 15.
    board(4, 4, {1, 4});
    press(keys::right, 3);
    press(keys::space, 2);
    press(keys::down, 3);
    for (int i = 0; i < 3; ++i) {
        press(keys::left);
        press(keys::space);
    }
    press(keys::right, 3);
    press(keys::enter);  // the flood leaves cells 2 and 3
    press(keys::up, 3);
    press(keys::left);
    press(keys::enter);
    press(keys::left);
    press(keys::enter);    // the last safe cell
    EXPECT_FALSE(play());  // the keys ran out in the wait at the end
    EXPECT_EQ(game.board.mines_left, -1);
    EXPECT_EQ(status_value(39), " 0  ");
    EXPECT_EQ(status_value(21), " 0  ");
    EXPECT_EQ(edges(1, 2), flat);  // the cursor is gone
    for (int c : {1, 4}) {
        EXPECT_EQ(glyph_pixel(1, c, 6, 0), 8) << c;  // a flag on each mine
        EXPECT_EQ(glyph_pixel(1, c, 0, 3), 4) << c;
        EXPECT_EQ(edges(1, c), raised) << c;
    }
    EXPECT_EQ(glyph_pixel(4, 1, 6, 0), 7);  // the opened flagged cells stay plain
}

}  // namespace
}  // namespace sapperon::testing
