/*
 * Checks the rules for changing a game's settings by running short sequences of steps on a
 * starting board and comparing the result. A case holds the start, the functions to apply in order
 * and the expected end; the parameterised test copies the start, so the shared boards stay as they
 * are, and runs the steps on that one copy. The mine limit and the level names are checked
 * directly.
 */
#include "game/settings.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace sapperon {
namespace {

GameSettings board(std::int16_t width, std::int16_t height, int mines, Level level) {
    return GameSettings{width, height, mines, level};
}

void expect_board(const GameSettings& s, std::int16_t width, std::int16_t height, int mines, Level level) {
    EXPECT_EQ(s.width, width);
    EXPECT_EQ(s.height, height);
    EXPECT_EQ(s.mines, mines);
    EXPECT_EQ(s.level, level);
}

struct StepCase {
    const char* name;
    GameSettings from;
    // Plain function pointers: the step functions fit as they are, and so does a lambda as long as
    // it captures nothing.
    std::vector<void (*)(GameSettings&)> steps;
    GameSettings to;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StepCase. A failure then shows the case's name instead of a dump of its bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class SettingSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(SettingSteps, LeadToTheExpectedBoard) {
    GameSettings s = GetParam().from;
    for (auto step : GetParam().steps) step(s);
    const GameSettings& to = GetParam().to;
    expect_board(s, to.width, to.height, to.mines, to.level);
}

const GameSettings easy = board(9, 9, 10, Level::easy);
const GameSettings medium = board(16, 16, 40, Level::medium);
const GameSettings hard = board(30, 16, 99, Level::hard);

// The width stops at 4 (see NarrowestStays), so a target below 4 would loop for ever. A board
// already at or below the target is left alone; from 30 to 25 takes five steps.
void lower_width_to(GameSettings& s, int width) {
    while (s.width > width) lower_width(s);
}

// Shrinking the board can cut the mines: 25 by 16 allows 400 / 4 = 100, so 99 stay, while 24 by 16
// allows 96 and leaves 96. The level follows the numbers after a change of size or mines, so 16 by
// 16 with 41 mines turns from custom to medium when one mine goes. Case names end up in the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, SettingSteps,
    ::testing::Values(
        StepCase{"WiderEasyIsCustom", easy, {raise_width}, board(10, 9, 10, Level::custom)},
        StepCase{"AndBackIsEasy", easy, {raise_width, lower_width}, easy},
        StepCase{"HardDownTo25KeepsItsMines",
                 hard,
                 {[](GameSettings& s) { lower_width_to(s, 25); }},
                 board(25, 16, 99, Level::custom)},
        StepCase{"HardDownTo24ClampsTheMines",
                 hard,
                 {[](GameSettings& s) { lower_width_to(s, 24); }},
                 board(24, 16, 96, Level::custom)},
        StepCase{
            "LowerHeightClampsTheMines", board(4, 5, 5, Level::custom), {lower_height}, board(4, 4, 4, Level::custom)},
        StepCase{"NarrowestStays",
                 board(4, 4, 2, Level::custom),
                 {lower_width, lower_height},
                 board(4, 4, 2, Level::custom)},
        StepCase{"WidestAndHighestStay",
                 board(30, 21, 5, Level::custom),
                 {raise_width, raise_height},
                 board(30, 21, 5, Level::custom)},
        StepCase{"SmallestBoardHoldsFourMines",
                 board(4, 4, 3, Level::custom),
                 {raise_mines, raise_mines},
                 board(4, 4, 4, Level::custom)},
        StepCase{
            "AtLeastOneMine", board(4, 4, 2, Level::custom), {lower_mines, lower_mines}, board(4, 4, 1, Level::custom)},
        StepCase{"MoreMinesAndBackIsEasy", easy, {raise_mines, lower_mines}, easy},
        StepCase{"LargestBoardLimit",
                 board(30, 21, 156, Level::custom),
                 {raise_mines, raise_mines},
                 board(30, 21, 157, Level::custom)},
        StepCase{"CustomBoardThatIsMediumIsMedium", board(16, 16, 41, Level::custom), {lower_mines}, medium},
        StepCase{"LevelUpFromEasy", easy, {raise_level}, medium},
        StepCase{"LevelUpFromMedium", medium, {raise_level}, hard},
        StepCase{"LevelUpOnHardSetsHardAgain", board(30, 16, 99, Level::hard), {raise_level}, hard},
        StepCase{"LevelUpOnCustomChangesNothing",
                 board(5, 7, 3, Level::custom),
                 {raise_level},
                 board(5, 7, 3, Level::custom)},
        StepCase{"LevelDownFromCustomIsHard", board(5, 7, 3, Level::custom), {lower_level}, hard},
        StepCase{"LevelDownFromHard", hard, {lower_level}, medium},
        StepCase{"LevelDownOnEasyStaysEasy", easy, {lower_level}, easy},
        StepCase{"HardChangedAndBackIsHard", hard, {raise_height, lower_height}, hard}),
    [](const auto& info) { return std::string(info.param.name); });

// The division drops the remainder: 81 squares give 20 and 630 give 157.
TEST(MineLimit, IsAQuarterOfTheBoard) {
    EXPECT_EQ(mine_limit(easy), 20);
    EXPECT_EQ(mine_limit(medium), 64);
    EXPECT_EQ(mine_limit(hard), 120);
    EXPECT_EQ(mine_limit(board(4, 4, 1, Level::custom)), 4);
    EXPECT_EQ(mine_limit(board(30, 21, 1, Level::custom)), 157);
}

// The two short names are padded with two spaces. EXPECT_STREQ compares the characters; EXPECT_EQ
// would compare the pointers.
TEST(LevelName, IsSixCharacters) {
    EXPECT_STREQ(level_name(Level::easy), "EASY  ");
    EXPECT_STREQ(level_name(Level::medium), "MEDIUM");
    EXPECT_STREQ(level_name(Level::hard), "HARD  ");
    EXPECT_STREQ(level_name(Level::custom), "CUSTOM");
}

}  // namespace
}  // namespace sapperon
