// Dealing a board that needs no guess, as the first Enter of a game does: one
// deal per repetition, each from a seed of its own (0, 1, 2, ...) with the first
// Enter on a square that seed draws, so the median and the 99th percentile over
// the repetitions are those of as many games.  Run it on one core:
//   taskset -c 3 build/release/tools/bench/sapperon_bench --benchmark_filter=deal
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/no_guess_deal.hpp"

namespace sapperon {
namespace {

void deal_no_guess_board(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    const auto mines = static_cast<int>(state.range(2));
    static int seed = 0;  // the next repetition's
    for (auto _ : state) {
        Random random;
        random.seed(seed++);
        const int first = 1 + std::min(width * height - 1, static_cast<int>(random.next() * width * height));
        const Deal deal = deal_first_move_board(width, height, mines, first, random);
        if (!deal.needs_no_guess) state.counters["may_need_a_guess"] += 1;
        benchmark::DoNotOptimize(deal.mines.data());
    }
}

double percentile_99(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}
double most(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

BENCHMARK(deal_no_guess_board)
    ->ArgNames({"w", "h", "mines"})
    ->Args({9, 9, 10})
    ->Args({16, 16, 40})
    ->Args({30, 16, 99})
    ->Iterations(1)
    ->Repetitions(1000)
    ->ComputeStatistics("p99", percentile_99)
    ->ComputeStatistics("max", most)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sapperon
