// How often a board needs a guess.  For each level, games dealt as the classic
// rules deal them (the mines anywhere, the first Enter on a square drawn at
// random): how many end on the first Enter, and of those whose first Enter opens
// an area, how many a player who never guesses cannot win, reasoning from single
// numbers and pairs alone or over the whole border with the mine count.  Then the
// same for boards from the no-guess dealer.
//   guess_share [GAMES]     (1000 of each by default)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/no_guess_deal.hpp"
#include "game/solver.hpp"

namespace {

using namespace sapperon;

int below(Random& random, int n) { return std::min(n - 1, static_cast<int>(random.next() * static_cast<float>(n))); }

struct Level {
    const char* name;
    int width, height, mines;
};

double percent(int part, int whole) { return whole == 0 ? 0.0 : 100.0 * part / whole; }

}  // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const Level levels[] = {{"EASY", 9, 9, 10}, {"MEDIUM", 16, 16, 40}, {"HARD", 30, 16, 99}};
    Solver solver;
    std::printf("%-7s %8s %10s %12s %14s %8s | %12s %10s\n", "level", "games", "lost first", "opened area",
                "guess (local)", "guess", "dealt: guess", "gave up");
    for (const Level& level : levels) {
        const int cells = level.width * level.height;
        Random random;
        random.seed(1);
        int dealt = 0, lost_first = 0, opened = 0, guess_local = 0, guess = 0, gave_up = 0;
        std::vector<int> mines;
        std::vector<char> mined(cells);
        while (opened < games) {
            // The classic deal: each mine on a square drawn from all of them.
            std::fill(mined.begin(), mined.end(), 0);
            mines.clear();
            while (static_cast<int>(mines.size()) < level.mines) {
                const int n = below(random, cells);
                if (mined[n]) continue;
                mined[n] = 1;
                mines.push_back(n + 1);
            }
            const int first = below(random, cells);
            ++dealt;
            if (mined[first]) {
                ++lost_first;
                continue;
            }
            const int r = first / level.width, c = first % level.width;
            bool empty = true;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if (r + dr >= 0 && r + dr < level.height && c + dc >= 0 && c + dc < level.width &&
                        mined[(r + dr) * level.width + c + dc])
                        empty = false;
            if (!empty) continue;
            ++opened;
            const auto local =
                solver.solve(level.width, level.height, mines, first + 1, default_solver_work, Reasoning::local);
            const auto whole = solver.solve(level.width, level.height, mines, first + 1);
            guess_local += local.result != SolveResult::solved ? 1 : 0;
            guess += whole.result != SolveResult::solved ? 1 : 0;
            gave_up += whole.result == SolveResult::gave_up ? 1 : 0;
        }
        int dealt_guess = 0, most_placements = 0;
        long long placements = 0, work = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int seed = 0; seed < games; ++seed) {
            Random deal_random;
            deal_random.seed(seed);
            const int first = 1 + below(deal_random, cells);
            const Deal deal = deal_first_move_board(level.width, level.height, level.mines, first, deal_random);
            placements += deal.placements;
            most_placements = std::max(most_placements, deal.placements);
            work += deal.work;
            const bool proven =
                solver.solve(level.width, level.height, deal.mines, first).result == SolveResult::solved;
            dealt_guess += (deal.needs_no_guess && proven) ? 0 : 1;
        }
        std::printf("%-7s %8d %9.1f%% %12d %13.1f%% %7.1f%% | %11.1f%% %10d\n", level.name, dealt,
                    percent(lost_first, dealt), opened, percent(guess_local, opened), percent(guess, opened),
                    percent(dealt_guess, games), gave_up);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("        dealer: %.1f placements a board (at most %d), %.0f steps a placement, %.1f ns a step\n",
                    static_cast<double>(placements) / games, most_placements,
                    static_cast<double>(work) / static_cast<double>(placements),
                    1e9 * seconds / static_cast<double>(work));
    }
    // The densest custom boards (a quarter of the squares mined): the dealer's limits decide.
    const Level dense[] = {{"30x21", 30, 21, 157}, {"16x16", 16, 16, 64}, {"9x9", 9, 9, 20}};
    std::printf("\n%-7s %6s %12s %12s %12s %12s %14s\n", "dense", "boards", "median ms", "p99 ms", "most ms",
                "most placed", "may need guess");
    for (const Level& level : dense) {
        const int boards = std::max(1, games / 5);
        std::vector<double> times;
        int not_found = 0, most_placements = 0;
        for (int seed = 0; seed < boards; ++seed) {
            Random deal_random;
            deal_random.seed(seed);
            const int first = 1 + below(deal_random, level.width * level.height);
            const auto start = std::chrono::steady_clock::now();
            const Deal deal = deal_first_move_board(level.width, level.height, level.mines, first, deal_random);
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            not_found += deal.needs_no_guess ? 0 : 1;
            most_placements = std::max(most_placements, deal.placements);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-7s %6d %12.2f %12.2f %12.2f %12d %13.1f%%\n", level.name, boards, times[times.size() / 2],
                    times[(times.size() * 99 + 99) / 100 - 1], times.back(), most_placements,
                    percent(not_found, boards));
    }
    return 0;
}
