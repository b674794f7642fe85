#include <gtest/gtest.h>

#include <vector>

#include "game/board_drawing.hpp"
#include "game/play_loop.hpp"
#include "tests/game/game_fixture.hpp"

namespace sapperon::testing {
namespace {

using PlayTest = GameTest;

// A 9x9 board walled off by mines in column 3 of rows 1 to 6 and in row 7 from
// column 3 to 9.
// Ten mines with cell 1 next to one of them.
const std::vector<int> scattered_mines = {2, 9, 20, 30, 40, 50, 60, 70, 80, 81};

const std::vector<int> walled_board = {3, 12, 21, 30, 39, 48, 57, 58, 59, 60, 61, 62, 63};

TEST_F(PlayTest, NewGameStartsOnTheTopLeftCell) {
    board(9, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    platform.set_clock(13, 14, 15, 0.75);
    EXPECT_FALSE(play());
    EXPECT_EQ(game.board.cursor_cell(), 1);
    EXPECT_EQ(game.board.cursor, (CellPosition{1, 1}));
    EXPECT_EQ(row_offset(game.board) + 1, 7);  // the grid square of cell 1
    EXPECT_EQ(column_offset(game.board) + 1, 11.5);
    EXPECT_EQ(game.board.areas_left, 71);
    EXPECT_EQ(game.board.mines_left, 10);
    EXPECT_EQ(game.clock.start_time, 13 * 3600 + 14 * 60 + 15);
    EXPECT_EQ(game.clock.elapsed_time, 0);
    EXPECT_EQ(covered_safe_cells(), 71);
}

TEST_F(PlayTest, NumberedCellOpensAlone) {
    board(9, 9, scattered_mines);
    press(keys::enter);
    EXPECT_FALSE(play());
    EXPECT_EQ(game.board.field.uncovered[1], 1);
    EXPECT_EQ(game.board.areas_left, 70);
    EXPECT_EQ(covered_safe_cells(), 70);
}

TEST_F(PlayTest, FloodReachesOnlyAsFarAsItsSweeps) {
    // From the bottom-right corner the way to the top-left corner runs eight
    // cells left and then up the left column, a sweep for every step back.
    board(9, 9, walled_board);
    go_to(9, 9);
    press(keys::enter);
    EXPECT_FALSE(play());
    EXPECT_EQ(covered_map(),
              "#########\n"
              "#########\n"
              "03#######\n"
              "03#######\n"
              "03#######\n"
              "03#######\n"
              "02#######\n"
              "012333332\n"
              "000000000\n");
    EXPECT_EQ(game.board.areas_left, 40);
    EXPECT_EQ(covered_safe_cells(), 40);

    // Enter on the top-left cell opens the other three; the sweeps run again
    // from every uncovered empty cell and find nothing more to open.
    platform.keys.clear();
    press(keys::up, 8);
    press(keys::left, 8);
    press(keys::enter);
    try {
        play_loop(platform, game);
    } catch (const OutOfKeys&) {
    }
    EXPECT_EQ(covered_map().substr(0, 20),
              "02#######\n"
              "03#######\n");
    EXPECT_EQ(game.board.areas_left, 36);
    EXPECT_EQ(covered_safe_cells(), 36);
}

TEST_F(PlayTest, FloodOpensAFlaggedCellAndKeepsItsFlagCounted) {
    // Cell 2 is flagged, cell 1 next to it is empty.
    board(9, 9, walled_board);
    press(keys::right);
    press(keys::space);
    press(keys::left);
    press(keys::enter);
    press(keys::right);
    press(keys::space);  // on the opened cell: nothing
    EXPECT_FALSE(play());
    EXPECT_EQ(game.board.field.uncovered[2], 1);
    EXPECT_EQ(game.board.field.mark[2], flag);
    EXPECT_EQ(game.board.mines_left, 12);
    EXPECT_EQ(game.board.areas_left, 36);
    EXPECT_EQ(covered_safe_cells(), 36);
}

TEST_F(PlayTest, FlagRefusesEnterButAQuestionMarkDoesNot) {
    board(9, 9, scattered_mines);
    press(keys::space);  // flag
    press(keys::enter);
    EXPECT_FALSE(play());
    EXPECT_EQ(game.board.field.uncovered[1], 0);
    EXPECT_EQ(game.board.areas_left, 71);

    platform.keys.clear();
    press(keys::space);  // question mark
    press(keys::enter);
    try {
        play_loop(platform, game);
    } catch (const OutOfKeys&) {
    }
    EXPECT_EQ(game.board.field.uncovered[1], 1);
    EXPECT_EQ(game.board.areas_left, 70);
}

TEST_F(PlayTest, MarksCycleAndMinesLeftFollowsTheFlags) {
    board(9, 9, scattered_mines);
    press(keys::space, 3);
    EXPECT_FALSE(play());
    EXPECT_EQ(game.board.field.mark[1], no_mark);
    EXPECT_EQ(game.board.mines_left, 10);

    struct Step {
        int mark;
        float mines_left;
    };
    clear_minefield(game.board.field);
    for (const Step& step : {Step{flag, 9}, Step{question_mark, 10}, Step{no_mark, 10}}) {
        platform.keys.clear();
        press(keys::space);
        try {
            play_loop(platform, game);
        } catch (const OutOfKeys&) {
        }
        EXPECT_EQ(game.board.field.mark[1], step.mark);
        EXPECT_EQ(game.board.mines_left, step.mines_left);
    }
}

TEST_F(PlayTest, ElevenFlagsLeaveMinusOneMinesLeft) {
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
    EXPECT_EQ(game.board.mines_left, -1);
}

TEST_F(PlayTest, CursorStopsAtTheEdges) {
    struct Case {
        int r, c;
        std::string key;
    };
    for (const Case& edge : {Case{1, 1, keys::left}, Case{1, 1, keys::up}, Case{4, 6, keys::right},
                             Case{5, 1, keys::down}, Case{5, 6, keys::right}, Case{5, 6, keys::down}}) {
        board(6, 5, {});
        game.settings.mines = 0;
        platform.fixed_mines = std::vector<int>{};
        platform.keys.clear();
        go_to(edge.r, edge.c);
        press(edge.key, 3);
        EXPECT_FALSE(play());
        EXPECT_EQ(game.board.cursor_cell(), (edge.r - 1) * 6 + edge.c) << edge.r << "," << edge.c;
        EXPECT_EQ(game.board.cursor, (CellPosition{edge.r, edge.c}));
    }
}

TEST_F(PlayTest, EscAbandonsTheGame) {
    board(9, 9, scattered_mines);
    press(keys::right);
    press(keys::esc);
    EXPECT_EQ(play(), GameEnd::abandoned);
    EXPECT_TRUE(platform.keys.empty());
}

TEST_F(PlayTest, LossWaitsForAKeyAndSwallowsIt) {
    board(9, 9, scattered_mines);
    press(keys::right);
    press(keys::enter);
    press("");
    press(keys::enter);  // leaves the board; not passed on
    EXPECT_EQ(play(), GameEnd::lost);
    EXPECT_TRUE(platform.keys.empty());
    EXPECT_EQ(game.board.areas_left, 70);  // the mine counted too
}

TEST_F(PlayTest, MineOnTheLastSafeCellStillLoses) {
    // 4x4 with mines in cells 1 and 3: the flood from the bottom-right corner
    // leaves cells 2 and 4; open 4, then step onto the mine in 3.
    board(4, 4, {1, 3});
    go_to(4, 4);
    press(keys::enter);
    press(keys::up, 3);
    press(keys::enter);
    press(keys::left);
    press(keys::enter);
    press(keys::esc);
    EXPECT_EQ(play(), GameEnd::lost);
    EXPECT_EQ(game.board.areas_left, 0);
    EXPECT_EQ(game.board.field.uncovered[2], 0);
}

TEST_F(PlayTest, WinAfterTheLastSafeCellWaitsForAKey) {
    board(4, 4, {1});
    platform.seconds_per_poll = 0.25;
    go_to(4, 4);
    press(keys::enter);
    press("", 20);
    press(keys::esc);  // leaves the board; not passed on
    EXPECT_EQ(play(), GameEnd::won);
    EXPECT_TRUE(platform.keys.empty());
    EXPECT_EQ(game.board.areas_left, 0);
    EXPECT_EQ(covered_safe_cells(), 0);
    EXPECT_EQ(game.clock.elapsed_time, 1);  // the winning key came with the 7th poll
}

TEST_F(PlayTest, AreasLeftCountsTheCoveredSafeCells) {
    // A walk over a random MEDIUM board, one key at a time, until the game ends.
    board(16, 16, {});
    game.settings.mines = 40;
    recognise_level(game.settings);
    platform.fixed_mines.reset();
    update_board_layout(game.board, game.settings);
    EXPECT_FALSE(play());
    const std::string moves[] = {keys::right, keys::down,  keys::enter, keys::space, keys::left,
                                 keys::right, keys::enter, keys::down,  keys::up,    keys::enter};
    int keys_played = 0;
    for (; keys_played < 400; ++keys_played) {
        const int i = keys_played;
        press(moves[i * 7 % 10]);
        std::optional<GameEnd> ended;
        try {
            ended = play_loop(platform, game);
        } catch (const OutOfKeys&) {
        }
        const int n = static_cast<int>(game.board.cursor_cell());
        if (ended || (game.board.field.uncovered[n] == 1 && game.board.field.content[n] == mine))
            break;  // won, or lost and waiting for the key that leaves the board
        ASSERT_EQ(game.board.areas_left, static_cast<float>(covered_safe_cells())) << "after key " << i;
    }
    EXPECT_GT(keys_played, 50);
}

class ClockTest : public GameTest {
protected:
    void start_at(int hour, int minute, int second) {
        platform.set_clock(hour, minute, second, 0.5);
        board(9, 9, scattered_mines);
        EXPECT_FALSE(play());
    }
    float after(double seconds) {
        platform.advance(seconds);
        clock_step(platform, game.clock);
        return game.clock.elapsed_time;
    }
};

TEST_F(ClockTest, CountsWholeSecondsFromTheStart) {
    start_at(12, 0, 0);
    EXPECT_EQ(after(0.4), 0);
    EXPECT_EQ(after(0.2), 1);  // 12:00:01.1
    EXPECT_EQ(after(0.8), 1);
    EXPECT_EQ(after(0.1), 2);
    EXPECT_EQ(after(3600), 3602);
}

TEST_F(ClockTest, GoesOnPastMidnight) {
    start_at(23, 59, 55);
    EXPECT_EQ(after(4), 4);
    EXPECT_EQ(after(1), 5);  // 00:00:00.5
    EXPECT_EQ(after(5), 10);
}

TEST_F(ClockTest, StopsAt9999) {
    start_at(20, 0, 0);
    EXPECT_EQ(after(9998), 9998);
    EXPECT_EQ(after(1), 9999);
    EXPECT_EQ(after(1), 9999);
    EXPECT_EQ(after(4 * 3600), 9999);  // past midnight, where a fresh count would give less
    EXPECT_EQ(after(12 * 3600), 9999);

    // The next game counts from 0 again.
    board(9, 9, scattered_mines);
    EXPECT_FALSE(play());
    EXPECT_EQ(game.clock.elapsed_time, 0);
    EXPECT_EQ(after(1), 1);
}

// A real backend wakes in time for the next second only after a poll that the
// game followed with a look at the clock: on the board that is every poll.
TEST_F(ClockTest, EveryPollOnTheBoardFollowsALookAtTheClock) {
    board(9, 9, scattered_mines);
    platform.seconds_per_poll = 0.3;
    press("", 5);
    press(keys::right);
    press(keys::space);
    press("", 5);
    EXPECT_FALSE(play());
    EXPECT_EQ(platform.clock_watched, std::vector<bool>(13, true)) << "12 keys and the poll that found none left";
}

TEST_F(ClockTest, RunsWhileThePlayerThinks) {
    board(9, 9, scattered_mines);
    platform.seconds_per_poll = 0.01;
    press("", 250);
    EXPECT_FALSE(play());
    EXPECT_EQ(game.clock.elapsed_time, 2);
}

}  // namespace
}  // namespace sapperon::testing
