// The costliest keys of the game on the largest board (30 x 21): the Enter that
// floods the board, a cursor move, and the highscore tables screen.  The screens
// run on the unit tests' fake platform, so only the game's own work is timed.
// The keys are timed twice: /0 with nobody listening, /1 with the game making
// its phrases for a voice.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/game.hpp"
#include "game/minefield.hpp"
#include "game/new_game.hpp"
#include "game/play_loop.hpp"
#include "game/settings.hpp"
#include "platform/keys.hpp"
#include "scores/highscore_file.hpp"
#include "scores/highscore_tables.hpp"
#include "tests/support/fake_platform.hpp"

namespace sapperon {
namespace {

using testing::FakePlatform;

constexpr int largest_width = 30;
constexpr int largest_height = 21;

// A game on the largest board, set up and drawn, with the cursor on cell 1 and the
// mines on the given cells.
struct LargestBoard {
    FakePlatform platform;
    Game game;

    explicit LargestBoard(std::vector<int> mines, bool speaking = false) {
        platform.voice = speaking;
        game.settings.width = largest_width;
        game.settings.height = largest_height;
        game.settings.mines = static_cast<int>(mines.size());
        recognise_level(game.settings);
        clear_minefield(game.board.field);
        update_board_layout(game.board, game.settings);
        platform.fixed_mines = std::move(mines);
        platform.press(keys::esc);  // leaves the play loop straight after the set-up
        start_new_game(platform, game);
    }
};

// One mine in the far corner: Enter on the first cell opens every other cell.
std::vector<int> corner_mine() { return {largest_width * largest_height}; }

void new_game_on_largest_board(benchmark::State& state) {
    for (auto _ : state) {
        LargestBoard board(corner_mine());
        benchmark::DoNotOptimize(board.game.board.areas_left);
    }
}
BENCHMARK(new_game_on_largest_board)->Unit(benchmark::kMicrosecond);

void enter_floods_largest_board(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<LargestBoard>(corner_mine(), state.range(0) == 1);
        board->platform.press(keys::enter);
        board->platform.press(keys::esc);
        state.ResumeTiming();
        play_loop(board->platform, board->game);
        benchmark::DoNotOptimize(board->game.board.areas_left);
        state.PauseTiming();
        if (board->game.board.areas_left != 0) state.SkipWithError("the flood did not open the board");
        board.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(enter_floods_largest_board)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void cursor_move_on_largest_board(benchmark::State& state) {
    LargestBoard board(corner_mine(), state.range(0) == 1);
    constexpr int moves = 64;
    for (auto _ : state) {
        state.PauseTiming();
        board.platform.said.clear();
        for (int i = 0; i < moves / 2; ++i) {
            board.platform.press(keys::right);
            board.platform.press(keys::left);
        }
        board.platform.press(keys::esc);
        state.ResumeTiming();
        play_loop(board.platform, board.game);
    }
    state.SetItemsProcessed(state.iterations() * moves);
}
BENCHMARK(cursor_move_on_largest_board)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void highscore_tables_screen(benchmark::State& state) {
    FakePlatform platform;
    Highscores scores;
    prepare_highscore_file(platform, scores);
    for (auto _ : state) {
        platform.press(keys::enter);
        show_highscore_tables(platform, scores);
        benchmark::DoNotOptimize(scores.file);
    }
}
BENCHMARK(highscore_tables_screen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sapperon

BENCHMARK_MAIN();
