// The no-guess dealer's times without Google Benchmark, so that the same deals can
// be timed as WebAssembly too: 1000 seeds a level, the first Enter on a square each
// seed draws, as sapperon_bench's deal_no_guess_board does.
//   native: build/release/tools/bench/deal_times
//   WebAssembly (see tools/bench/README.md): node --no-experimental-fetch deal_times.js
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "game/no_guess_deal.hpp"

int main() {
    struct Level {
        int width, height, mines;
    };
    const Level levels[] = {{9, 9, 10}, {16, 16, 40}, {30, 16, 99}};
    int seed = 0;
    for (const Level& level : levels) {
        std::vector<double> times;
        int may_need_guess = 0;
        for (int i = 0; i < 1000; ++i) {
            sapperon::Random random;
            random.seed(seed++);
            const int cells = level.width * level.height;
            const int first = 1 + std::min(cells - 1, static_cast<int>(random.next() * static_cast<float>(cells)));
            const auto start = std::chrono::steady_clock::now();
            const sapperon::Deal deal =
                sapperon::deal_first_move_board(level.width, level.height, level.mines, first, random);
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            may_need_guess += deal.needs_no_guess ? 0 : 1;
        }
        std::sort(times.begin(), times.end());
        std::printf("%dx%d, %d mines: median %.3f ms, 99th percentile %.3f ms, most %.3f ms; %d may need a guess\n",
                    level.width, level.height, level.mines, times[times.size() / 2], times[times.size() * 99 / 100 - 1],
                    times.back(), may_need_guess);
    }
    return 0;
}
