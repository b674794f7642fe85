/*
 * Checks clearing, layout, mine placement and neighbour counting directly, without starting a
 * game. Cells are numbered from 1, row by row, and entry 0 of each array belongs to no cell. A
 * test first sets the size, then has mines placed or writes them into the content itself, and
 * counts neighbours last, since the counts are made from the mines. Where a board is used again,
 * it is cleared in between so that old mines do not mix with new ones. Random placement is tested
 * by properties that hold for any draw, fixed placement by exact cells.
 */
#include "game/minefield.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/board_drawing.hpp"
#include "tests/game/game_fixture.hpp"

namespace sapperon::testing {
namespace {

using MinefieldTest = GameTest;

// The level and the layout are derived from the three values, so they come after them. The
// minefield is not cleared here; a test that reuses a board does that itself.
void set_board(Game& game, std::int16_t width, std::int16_t height, int mines) {
    game.settings.width = width;
    game.settings.height = height;
    game.settings.mines = mines;
    recognise_level(game.settings);
    update_board_layout(game.board, game.settings);
}

// Skips entry 0 and includes the last cell, as the end iterator points one past it. Mines beyond
// the board are not counted, so a test that cares looks there separately.
int mine_count(const Game& game) {
    const int cells = game.settings.width * game.settings.height;
    return static_cast<int>(
        std::count(game.board.field.content.begin() + 1, game.board.field.content.begin() + cells + 1, mine));
}

TEST_F(MinefieldTest, ClearingLeavesEntryZeroAlone) {
    // The value 5 differs from the 0 that clearing writes, so an entry it passes over shows up.
    for (auto* array : {&game.board.field.content, &game.board.field.uncovered, &game.board.field.mark}) array->fill(5);
    clear_minefield(game.board.field);
    for (auto* array : {&game.board.field.content, &game.board.field.uncovered, &game.board.field.mark}) {
        EXPECT_EQ((*array)[0], 5);
        EXPECT_TRUE(std::all_of(array->begin() + 1, array->end(), [](auto v) { return v == 0; }));
    }
}

TEST_F(MinefieldTest, LayoutFollowsTheSettings) {
    struct Case {
        std::int16_t width, height;
        int mines;
        float row_offset, column_offset;
        int areas_left;
    };
    // The offsets centre the board in the largest one, 30 by 21: a 9x9 board has (21 - 9) / 2 = 6
    // rows and (30 - 9) / 2 = 10.5 columns beside it. Its areas_left is 81 - 10 = 71. Halves are
    // exact in a float, so they can be compared for equality.
    for (const Case& c : {Case{9, 9, 10, 6, 10.5, 71}, Case{16, 16, 40, 2.5, 7, 216}, Case{30, 16, 99, 2.5, 0, 381},
                          Case{30, 21, 157, 0, 0, 473}, Case{4, 4, 4, 8.5, 13, 12}}) {
        set_board(game, c.width, c.height, c.mines);
        // set_board has already done this once, so the values must also hold when the layout is
        // updated twice.
        update_board_layout(game.board, game.settings);
        EXPECT_EQ(row_offset(game.board), c.row_offset) << c.width << "x" << c.height;
        EXPECT_EQ(column_offset(game.board), c.column_offset) << c.width << "x" << c.height;
        EXPECT_EQ(game.board.areas_left, c.areas_left) << c.width << "x" << c.height;
    }
}

TEST_F(MinefieldTest, RandomPlacementFillsTheSmallestBoardToItsLimit) {
    set_board(game, 4, 4, 4);
    // Four draws that ignored earlier mines would hit some cell twice in about one round of three,
    // leaving fewer than 4 mines. Fifty rounds make such a slip show.
    for (int round = 0; round < 50; ++round) {
        clear_minefield(game.board.field);
        place_mines(game.board, platform);
        EXPECT_EQ(mine_count(game), 4);
        for (int n = 1; n <= 16; ++n) EXPECT_EQ(game.board.field.uncovered[n] + game.board.field.mark[n], 0);
    }
}

TEST_F(MinefieldTest, RandomPlacementReachesEveryCellAndNoOther) {
    set_board(game, 30, 21, 157);
    // One round mines 157 of the 630 cells, about a quarter, so the cells reached are gathered
    // over all rounds.
    std::set<int> mined;
    for (int round = 0; round < 40; ++round) {
        clear_minefield(game.board.field);
        place_mines(game.board, platform);
        ASSERT_EQ(mine_count(game), 157);
        for (int n = 1; n <= 630; ++n)
            if (game.board.field.content[n] == mine) mined.insert(n);
        EXPECT_EQ(game.board.field.content[0], 0);
        // Entries from 631 on lie beyond the largest board and must stay zero.
        EXPECT_TRUE(std::all_of(game.board.field.content.begin() + 631, game.board.field.content.end(),
                                [](auto v) { return v == 0; }));
    }
    EXPECT_EQ(mined.size(), 630u);  // the last cell, 630, included
}

TEST_F(MinefieldTest, NextBoardDiffersFromTheLast) {
    set_board(game, 9, 9, 10);
    place_mines(game.board, platform);
    const auto first = game.board.field.content;
    // Takes the first ten mines away, so a difference comes from the new draw. Ten mines on 81
    // cells have about 1.9 million million layouts, which makes a chance repeat negligible.
    clear_minefield(game.board.field);
    place_mines(game.board, platform);
    EXPECT_NE(game.board.field.content, first);
}

TEST_F(MinefieldTest, FixedMinesGoExactlyOnTheirCells) {
    set_board(game, 9, 9, 3);
    // The list is out of order and holds both the first and the last cell. Its length matches the
    // mine count of the settings.
    platform.fixed_mines = std::vector<int>{81, 1, 40};
    place_mines(game.board, platform);
    EXPECT_EQ(mine_count(game), 3);
    for (int n : {1, 40, 81}) EXPECT_EQ(game.board.field.content[n], mine);
}

// Counts on a 4-wide board from a picture of its mines ('*').
std::string counted(Game& game, const std::string& mines) {
    // The width is the position of the first line break and the height is the number of breaks, so
    // the last row of a picture needs its break too.
    const auto width = static_cast<std::int16_t>(mines.find('\n'));
    const auto height = static_cast<std::int16_t>(std::count(mines.begin(), mines.end(), '\n'));
    // The mine count of 1 is just a filler for the settings; the mines counted are those of the
    // picture.
    set_board(game, width, height, 1);
    clear_minefield(game.board.field);
    int n = 0;
    for (char ch : mines) {
        if (ch == '\n') continue;
        // Line breaks are skipped before this, so the numbers run on from row to row: on a 4-wide
        // board the second row starts at cell 5.
        ++n;
        if (ch == '*') game.board.field.content[n] = mine;
    }
    count_neighbours(game.board);
    std::string result;
    for (int i = 1; i <= width * height; ++i) {
        // A count is at most 8, so it always fits one digit.
        result += game.board.field.content[i] == mine ? '*' : static_cast<char>('0' + game.board.field.content[i]);
        if (i % width == 0) result += '\n';
    }
    return result;
}

TEST_F(MinefieldTest, NeighbourCounts) {
    // A mine amid mines stays 9; no wrap from the end of a row to the next row.
    EXPECT_EQ(counted(game,
                      "***.\n"
                      "***.\n"
                      "***.\n"
                      "...*\n"
                      "*...\n"),
              "***2\n"
              "***3\n"
              "***3\n"
              "343*\n"
              "*111\n");
    // Cell 8, at the end of row 2, touches the mines in cells 4 and 12 and gets 2. A count that
    // wrapped into the next row's numbers would add the mines in cells 5 and 13 and give 4.
    EXPECT_EQ(counted(game,
                      "...*\n"
                      "*...\n"
                      "...*\n"
                      "*...\n"),
              "111*\n"
              "*122\n"
              "221*\n"
              "*111\n");
}

TEST_F(MinefieldTest, EveryNeighbourIsCounted) {
    // With every other cell mined, each safe cell counts exactly its neighbours:
    // three in a corner, five on an edge, eight inside.
    set_board(game, 5, 4, 1);
    clear_minefield(game.board.field);
    for (int n = 1; n <= 20; ++n) game.board.field.content[n] = mine;
    // No two of these six cells touch, so all the neighbours of each are mines and a neighbour
    // left out lowers its count.
    for (int n : {1, 3, 5, 11, 13, 20}) game.board.field.content[n] = 0;
    count_neighbours(game.board);
    EXPECT_EQ(game.board.field.content[1], 3);   // corner
    EXPECT_EQ(game.board.field.content[5], 3);   // corner
    EXPECT_EQ(game.board.field.content[20], 3);  // corner
    EXPECT_EQ(game.board.field.content[3], 5);   // top edge
    EXPECT_EQ(game.board.field.content[11], 5);  // left edge
    EXPECT_EQ(game.board.field.content[13], 8);  // inside
}

}  // namespace
}  // namespace sapperon::testing
