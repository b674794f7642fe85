#include "game/minefield.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/game/game_fixture.hpp"

namespace sapperon::testing {
namespace {

using MinefieldTest = GameTest;

void set_board(Program& program, std::int16_t width, std::int16_t height, float mines) {
    program.settings.width = width;
    program.settings.height = height;
    program.settings.mines = mines;
    recognise_level(program.settings);
}

int mine_count(const Program& program) {
    const int cells = program.settings.width * program.settings.height;
    return static_cast<int>(
        std::count(program.field.content.begin() + 1, program.field.content.begin() + cells + 1, mine));
}

TEST_F(MinefieldTest, ClearingLeavesEntryZeroAlone) {
    for (auto* array : {&program.field.content, &program.field.uncovered, &program.field.mark}) array->fill(5);
    clear_minefield(program.field);
    for (auto* array : {&program.field.content, &program.field.uncovered, &program.field.mark}) {
        EXPECT_EQ((*array)[0], 5);
        EXPECT_TRUE(std::all_of(array->begin() + 1, array->end(), [](auto v) { return v == 0; }));
    }
}

TEST_F(MinefieldTest, LayoutFollowsTheSettings) {
    struct Case {
        std::int16_t width, height;
        float mines;
        float row_offset, column_offset, areas_left;
    };
    for (const Case& c : {Case{9, 9, 10, 6, 10.5, 71}, Case{16, 16, 40, 2.5, 7, 216}, Case{30, 16, 99, 2.5, 0, 381},
                          Case{30, 21, 157, 0, 0, 473}, Case{4, 4, 4, 8.5, 13, 12}}) {
        set_board(program, c.width, c.height, c.mines);
        update_board_layout(program);
        EXPECT_EQ(program.row_offset, c.row_offset) << c.width << "x" << c.height;
        EXPECT_EQ(program.column_offset, c.column_offset) << c.width << "x" << c.height;
        EXPECT_EQ(program.areas_left, c.areas_left) << c.width << "x" << c.height;
    }
}

TEST_F(MinefieldTest, RandomPlacementFillsTheSmallestBoardToItsLimit) {
    set_board(program, 4, 4, 4);
    for (int game = 0; game < 50; ++game) {
        clear_minefield(program.field);
        place_mines(program);
        EXPECT_EQ(mine_count(program), 4);
        for (int n = 1; n <= 16; ++n) EXPECT_EQ(program.field.uncovered[n] + program.field.mark[n], 0);
    }
}

TEST_F(MinefieldTest, RandomPlacementReachesEveryCellAndNoOther) {
    set_board(program, 30, 21, 157);
    std::set<int> mined;
    for (int game = 0; game < 40; ++game) {
        clear_minefield(program.field);
        place_mines(program);
        ASSERT_EQ(mine_count(program), 157);
        for (int n = 1; n <= 630; ++n)
            if (program.field.content[n] == mine) mined.insert(n);
        EXPECT_EQ(program.field.content[0], 0);
        EXPECT_TRUE(std::all_of(program.field.content.begin() + 631, program.field.content.end(),
                                [](auto v) { return v == 0; }));
    }
    EXPECT_EQ(mined.size(), 630u);  // the last cell, 630, included
}

TEST_F(MinefieldTest, NextBoardDiffersFromTheLast) {
    set_board(program, 9, 9, 10);
    place_mines(program);
    const auto first = program.field.content;
    clear_minefield(program.field);
    place_mines(program);
    EXPECT_NE(program.field.content, first);
}

TEST_F(MinefieldTest, FixedMinesGoExactlyOnTheirCells) {
    set_board(program, 9, 9, 3);
    platform.fixed_mines = std::vector<int>{81, 1, 40};
    place_mines(program);
    EXPECT_EQ(mine_count(program), 3);
    for (int n : {1, 40, 81}) EXPECT_EQ(program.field.content[n], mine);
}

// Counts on a 4-wide board from a picture of its mines ('*').
std::string counted(Program& program, const std::string& mines) {
    const auto width = static_cast<std::int16_t>(mines.find('\n'));
    const auto height = static_cast<std::int16_t>(std::count(mines.begin(), mines.end(), '\n'));
    set_board(program, width, height, 1);
    clear_minefield(program.field);
    int n = 0;
    for (char ch : mines) {
        if (ch == '\n') continue;
        ++n;
        if (ch == '*') program.field.content[n] = mine;
    }
    count_neighbours(program);
    std::string result;
    for (int i = 1; i <= width * height; ++i) {
        result += program.field.content[i] == mine ? '*' : static_cast<char>('0' + program.field.content[i]);
        if (i % width == 0) result += '\n';
    }
    return result;
}

TEST_F(MinefieldTest, NeighbourCounts) {
    // A mine amid mines stays 9; no wrap from the end of a row to the next row.
    EXPECT_EQ(counted(program,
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
    EXPECT_EQ(counted(program,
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
    set_board(program, 5, 4, 1);
    clear_minefield(program.field);
    for (int n = 1; n <= 20; ++n) program.field.content[n] = mine;
    for (int n : {1, 3, 5, 11, 13, 20}) program.field.content[n] = 0;
    count_neighbours(program);
    EXPECT_EQ(program.field.content[1], 3);   // corner
    EXPECT_EQ(program.field.content[5], 3);   // corner
    EXPECT_EQ(program.field.content[20], 3);  // corner
    EXPECT_EQ(program.field.content[3], 5);   // top edge
    EXPECT_EQ(program.field.content[11], 5);  // left edge
    EXPECT_EQ(program.field.content[13], 8);  // inside
}

}  // namespace
}  // namespace sapperon::testing
