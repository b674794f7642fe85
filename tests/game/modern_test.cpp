// Modern rules in play: the mines placed at the first Enter, chording, the
// pause, and the figures each game ends with.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/game_statistics.hpp"
#include "tests/game/game_fixture.hpp"

namespace sapperon::testing {
namespace {

class ModernTest : public GameTest {
protected:
    // Each test gets a new fixture and so starts under modern rules. Tests that compare both rule
    // sets overwrite this in their loops.
    ModernTest() { platform.rules = RuleSet::modern; }

    // A board of random mines, laid out as the menu does.
    void random_board(std::int16_t width, std::int16_t height, int mines) {
        board(width, height, {});
        // An empty list of fixed mines would still be a list, so it is removed to have the mines
        // dealt. board() also derived the level and layout from a count of 0, which is why both
        // are derived again below with the real count.
        platform.fixed_mines.reset();
        game.settings.mines = mines;
        recognise_level(game.settings);
        update_board_layout(game.board, game.settings);
    }

    // Gives the cells in ascending order, so comparing it with a recorded or dealt list also
    // checks that list's order.
    [[nodiscard]] std::vector<int> mine_cells() const {
        std::vector<int> cells;
        for (int n = 1; n <= cells_on_board(); ++n)
            if (game.board.field.content[n] == mine) cells.push_back(n);
        return cells;
    }
    [[nodiscard]] int cells_on_board() const { return game.board.width * game.board.height; }
};

TEST_F(ModernTest, TheFirstEnterAlwaysOpensAnAreaWhereverAndWheneverItComes) {
    struct Level {
        std::int16_t width, height;
        int mines;
    } levels[] = {{9, 9, 10}, {16, 16, 40}, {30, 16, 99}};
    // A fixed seed gives the same squares on every run, so a failure can be repeated.
    std::mt19937 where(29);
    for (const Level& level : levels) {
        for (int game_number = 0; game_number < 200; ++game_number) {
            random_board(level.width, level.height, level.mines);
            // Each game gets its own seed: 0, 1009.5, 2019 and so on.
            platform.random().seed(game_number * 1009.5);  // the moment the program started
            // The remainder is 0 to height - 1, and the 1 added makes it a row of the board.
            const int row = static_cast<int>(where() % static_cast<unsigned>(level.height)) + 1;
            const int column = static_cast<int>(where() % static_cast<unsigned>(level.width)) + 1;
            go_to(row, column);
            EXPECT_TRUE(mine_cells().empty());  // nothing is placed before the first Enter
            press(keys::enter);
            // The keys are only queued until play() runs. It gives nothing when they run out,
            // which leaves the game as it stood after the Enter for the checks below.
            ASSERT_FALSE(play()) << "the game ended on its first Enter";
            const int first = game.board.cell_number({row, column});
            ASSERT_EQ(mine_cells().size(), static_cast<std::size_t>(level.mines));
            // A content of 0 means no mine on the square or on any neighbour, which is more than
            // the first Enter merely missing a mine.
            ASSERT_EQ(game.board.field.content[first], 0) << "at " << row << ", " << column;
            ASSERT_GT(static_cast<int>(game.record.mine_cells.size()), 0);
            EXPECT_EQ(game.record.mine_cells, mine_cells());
        }
    }
}

TEST_F(ModernTest, TheSameRandomNumbersDealTheSameBoard) {
    std::vector<int> dealt[2];
    for (auto& mines : dealt) {
        random_board(16, 16, 40);
        // Seeded again in each round, because the first deal moves the generator on. The first
        // square must be the same as well, since the mines are kept away from it.
        platform.random().seed(4711);
        go_to(8, 8);
        press(keys::enter);
        EXPECT_FALSE(play());
        mines = mine_cells();
    }
    EXPECT_EQ(dealt[0], dealt[1]);
}

TEST_F(ModernTest, ABoardThatMayNeedAGuessIsSaidToBeOne) {
    // The densest board, 30 x 21 with 157 mines, from its middle: with these
    // random numbers the dealer finds no board that needs no guess, with those it does.
    platform.voice = true;
    // The expected results hold for the order in which the dealer draws its numbers. A change to
    // that order can call for other seeds.
    for (const auto& [seed, may_need_guess] : {std::pair{8, true}, std::pair{0, false}}) {
        random_board(30, 21, 157);
        platform.random().seed(seed);
        // The platform outlives the round, so texts left from the first seed would be counted in
        // the second.
        platform.said.clear();
        platform.beside.clear();
        go_to(11, 16);
        press(keys::enter);
        EXPECT_FALSE(play());
        EXPECT_EQ(game.may_need_guess, may_need_guess);
        const auto& said = platform.said;
        EXPECT_EQ(std::count(said.begin(), said.end(), "this board may need a guess"), may_need_guess ? 1 : 0);
        EXPECT_EQ(platform.beside.back() == "this board may need a guess", may_need_guess);
        // No key follows the Enter, so the cursor is still on the first square opened.
        EXPECT_EQ(game.board.field.content[game.board.cursor_cell()], 0) << "the first Enter is safe either way";
    }
}

TEST_F(ModernTest, ABoardDealtElsewhereIsTheOnePlayedAndTheGameDrawsNoNumbersOfItsOwn) {
    // (the browser's dealer module: it takes the numbers on from the platform's
    // Random and leaves it as the game's own dealer would)
    for (const bool needs_no_guess : {true, false}) {
        random_board(9, 9, 10);
        platform.random().seed(7);
        // Taken after seeding and before play, so an equal state afterwards shows that the game
        // drew no number itself.
        const std::uint64_t state = platform.random().state();
        platform.dealt_elsewhere = DealtMines{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, needs_no_guess};
        platform.deals_asked.clear();
        platform.beside.clear();
        go_to(9, 9);
        press(keys::enter);
        EXPECT_FALSE(play());
        // One request, with width, height, mines and the first cell: row 9, column 9 is 8 * 9 + 9
        // = 81.
        EXPECT_EQ(platform.deals_asked, (std::vector<std::vector<int>>{{9, 9, 10, 81}}));
        EXPECT_EQ(mine_cells(), platform.dealt_elsewhere->mines);
        EXPECT_EQ(game.record.mine_cells, mine_cells());
        EXPECT_EQ(platform.random().state(), state);
        EXPECT_EQ(game.may_need_guess, !needs_no_guess);
        const auto& beside = platform.beside;
        EXPECT_EQ(std::count(beside.begin(), beside.end(), "this board may need a guess"), needs_no_guess ? 0 : 1);
    }
}

// The cursor starts on cell 1, which is a mine, so the first Enter loses: fixed mines are not
// moved out of its way. Without the Esc the keys would run out on the lost board and play() would
// give nothing.
TEST_F(ModernTest, MinesATestFixedAreUsedAsTheyAre) {
    board(9, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    press(keys::enter);
    press(keys::esc);  // the key that leaves the lost board
    EXPECT_EQ(play(), GameEnd::lost);
}

TEST_F(ModernTest, ChordingIsModernOnly) {
    // 4x4, mines on 1, 3 and 9: flags on all three, the 3 at row 2, column 2
    // opened, and Enter on it again.
    for (const RuleSet rules : {RuleSet::classic, RuleSet::modern}) {
        platform.rules = rules;
        board(4, 4, {1, 3, 9});
        press(keys::space);
        // go_to moves from where the cursor is, so it lands on row 1, column 3 only because the
        // cursor is still on cell 1. The moves after it lead to cell 9 and then to cell 6, the 3.
        go_to(1, 3);
        press(keys::space);
        press(keys::left, 2);
        press(keys::down, 2);
        press(keys::space);
        press(keys::up);
        press(keys::right);
        press(keys::enter, 2);
        EXPECT_FALSE(play());
        // Of 13 safe cells the first Enter opens one, leaving 12. The chord then opens all but
        // cells 4 and 13, leaving 2. Under classic rules the second Enter neither opens anything
        // nor counts as an acting key.
        EXPECT_EQ(game.board.areas_left, rules == RuleSet::modern ? 2 : 12);
        EXPECT_EQ(game.acting_keys, rules == RuleSet::modern ? 5 : 4) << "three flags, the Enter, the chord";
    }
}

TEST_F(ModernTest, PauseHidesTheBoardAndStopsTheClockUnderModernRulesOnly) {
    for (const RuleSet rules : {RuleSet::classic, RuleSet::modern}) {
        platform.rules = rules;
        platform.set_clock(12, 0, 0);
        board(9, 9, {2, 9, 20, 30, 40, 50, 60, 70, 80, 81});
        // The keys make 1 + 1 + 39 + 1 + 8 = 50 polls of 0.25 seconds. The 40 polls after the P,
        // up to and including the x, are the ten seconds of the pause, so 2.5 seconds are left
        // under modern rules, shown as 2.
        platform.seconds_per_poll = 0.25;  // 12.5 seconds in all
        press(keys::enter);
        press("P");
        // An empty key is a poll without a key press, which lets time pass.
        press("", 39);
        press("x");  // ten seconds in the pause
        press("", 8);
        EXPECT_FALSE(play());
        EXPECT_EQ(game.clock.elapsed_time, rules == RuleSet::modern ? 2 : 12);
    }
}

TEST_F(ModernTest, TheBoardComesBackFromAPauseAsItWas) {
    // A flag, an open number, then what the pause adds.
    const auto screen_after = [&](const std::vector<std::string>& pause_keys) {
        // Each call plays a new game with the same moves, so the pause keys are the only
        // difference between the pictures. The flag goes on cell 12; cell 21 opens as a 2, beside
        // the mines on 20 and 30, so no flood follows.
        board(9, 9, {2, 9, 20, 30, 40, 50, 60, 70, 80, 81});
        go_to(2, 3);
        press(keys::space);
        press(keys::down);
        press(keys::enter);
        for (const auto& key : pause_keys) press(key);
        EXPECT_FALSE(play());
        const std::uint8_t* pixels = platform.graphics().data();
        // Copied, because the next call draws over the same framebuffer.
        return std::vector<std::uint8_t>(pixels, pixels + Framebuffer::width * Framebuffer::height);
    };
    const auto before = screen_after({});
    const auto paused = screen_after({"p"});
    EXPECT_EQ(paused[190 * Framebuffer::width + 270], 0) << "the board is hidden";
    EXPECT_FALSE(paused == before);
    EXPECT_TRUE(screen_after({"p", keys::enter}) == before) << "the key that goes on does nothing else";
}

TEST(GameStatistics, TextAndPhrase) {
    // 2 solved in 5000 milliseconds is 0.40 per second, and 2 solved with 3 acting keys is 67
    // percent.
    const GameStatistics statistics{5, 2, 5000, 3};
    EXPECT_EQ(statistics_text(statistics), "3BV 5, 3BV solved 2, 3BV/s 0.40, efficiency 67%");
    EXPECT_EQ(statistics_phrase(statistics), "3BV 5, 3BV solved 2, 0.40 3BV per second, efficiency 67 percent");
    // With no time passed the rate is left out, and with no acting keys the efficiency is 0, so
    // neither divides by zero.
    EXPECT_EQ(statistics_text({1, 0, 0, 0}), "3BV 1, 3BV solved 0, efficiency 0%") << "no time passed";
    // One solved in 3 milliseconds: 1 / 0.003 = 333.33.
    EXPECT_EQ(statistics_phrase({2, 1, 3, 1}), "3BV 2, 3BV solved 1, 333.33 3BV per second, efficiency 100 percent");
}

TEST_F(ModernTest, TheFiguresOfAGameGoBesideThePictureIntoSpeechAndTheRecord) {
    platform.voice = true;
    // With its mine in the far corner, the whole board is one opening, so the Enter on cell 1 wins
    // at once with a 3BV of 1.
    board(4, 4, {16});
    // The single poll that brings the Enter takes half a second, hence 1 / 0.5 = 2.00 per second.
    // The Esc only leaves the won board and does not change the figures.
    platform.seconds_per_poll = 0.5;
    press(keys::enter);
    press(keys::esc);
    EXPECT_EQ(play(), GameEnd::won);
    const std::string figures = "3BV 1, 3BV solved 1, 3BV/s 2.00, efficiency 100%";
    // The empty text comes first, before the figures of the finished game.
    EXPECT_EQ(platform.beside, (std::vector<std::string>{"", figures}));
    EXPECT_EQ(game.record.statistics, figures);
    EXPECT_EQ(platform.said.front(), "modern rules");
    EXPECT_EQ(platform.said.back(), "3BV 1, 3BV solved 1, 2.00 3BV per second, efficiency 100 percent");
}

}  // namespace
}  // namespace sapperon::testing
