// The costliest keys of the game on the largest board (30 x 21): the Enter that
// floods the board, a cursor move, and the highscore tables screen.  The screens
// run on the unit tests' fake platform, so only the game's own work is timed.
// The keys are timed twice: /0 with nobody listening, /1 with the game making
// its phrases for a voice.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "bench_board.hpp"
#include "scores/highscore_file.hpp"
#include "scores/highscore_tables.hpp"

namespace sapperon {
namespace {

using bench::corner_mine;
using bench::LargestBoard;
using testing::FakePlatform;

void new_game_on_largest_board(benchmark::State& state) {
    for (auto _ : state) {
        LargestBoard board(corner_mine());
        benchmark::DoNotOptimize(board.game.board.areas_left);
    }
}
BENCHMARK(new_game_on_largest_board)->Unit(benchmark::kMicrosecond);

// Times the Enter that floods the board, a fresh board each time.  With `cold`,
// the board, the screen and the game's code are pushed out of the processor's
// caches (16 MB written over) before each flood, as the desktop game meets the
// Enter after a while without a key.
void time_floods(benchmark::State& state, bool speaking, bool cold) {
    std::vector<char> other_work(cold ? std::size_t{16} << 20 : 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<LargestBoard>(corner_mine(), speaking);
        board->platform.press(keys::enter);
        board->platform.press(keys::esc);
        for (std::size_t i = 0; i < other_work.size(); i += 64) ++other_work[i];
        benchmark::DoNotOptimize(other_work.data());
        state.ResumeTiming();
        play_loop(board->platform, board->game);
        benchmark::DoNotOptimize(board->game.board.areas_left);
        state.PauseTiming();
        if (board->game.board.areas_left != 0) state.SkipWithError("the flood did not open the board");
        board.reset();
        state.ResumeTiming();
    }
}

void enter_floods_largest_board(benchmark::State& state) { time_floods(state, state.range(0) == 1, false); }
BENCHMARK(enter_floods_largest_board)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void enter_floods_largest_board_cold(benchmark::State& state) { time_floods(state, false, true); }
BENCHMARK(enter_floods_largest_board_cold)->Unit(benchmark::kMicrosecond);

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
