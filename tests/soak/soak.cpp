// A long session of the whole program: random keys, weighted toward the ones that
// matter where the program stands (menus, a game played toward a win or a loss,
// names typed), clock time passing between them, and now and then a failing file
// operation.  After every key what must always hold is checked, and the heap and
// the stack are watched: neither may grow with the games played.
//
//     sapperon-soak [KEYS [SEED]]      default 1000000 keys, seed 1
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/keys.hpp"
#include "shell/program.hpp"
#include "shell/run_program.hpp"
#include "tests/fuzz/fuzz_platform.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#endif
#ifdef SOAK_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace {

using namespace sapperon;
using namespace sapperon::testing;

std::size_t heap_in_use() {
#ifdef SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

long max_rss_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Figures {
    long keys = 0, games = 0, won = 0, lost = 0, runs = 0, failures = 0;
};

class SoakPlatform : public FakePlatform {
public:
    SoakPlatform(long keys, unsigned seed, std::uintptr_t stack_base)
        : key_budget_(keys), rng_(seed), stack_base_(stack_base) {}

    const Program* program = nullptr;
    Figures figures;
    std::size_t deepest_stack = 0;
    // The heap and the stack once the first tenth of the keys has been played and
    // every screen has been seen: the marks that the rest of the session keeps to.
    std::size_t heap_mark = 0, stack_mark = 0, heap_peak = 0;
    std::vector<std::size_t> heap_samples;

    // The lines beside the picture (the rules, each game's figures) are let go as
    // they come: a session shows thousands, and keeping them is not the program's heap.
    void show_beside(const std::string&) override {}

    std::string poll_key() override {
        ++polls;
        deepest_stack =
            std::max(deepest_stack, stack_base_ - reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
        look_at_program();
        if (figures.keys >= key_budget_) throw OutOfKeys();
        sample_memory();
        advance(chance(0.0001) ? 600.0 : uniform(0.0, 0.3));
        if (chance(0.00002)) fail_some_file_operation();
        if (chance(0.02)) return keys::none;
        ++figures.keys;
        return next_key();
    }

private:
    enum class Stage { cleared, playing, ended };

    long key_budget_;
    std::mt19937 rng_;
    std::uintptr_t stack_base_;
    Stage stage_ = Stage::cleared;
    std::deque<std::string> plan_;

    void sample_memory() {
        const long every = std::max(1L, key_budget_ / 20);
        if (figures.keys % every != 0 || figures.keys == sampled_at_) return;
        sampled_at_ = figures.keys;
        const std::size_t heap = heap_in_use();
        heap_samples.push_back(heap);
        if (figures.keys == 2 * every) {
            heap_mark = heap;
            stack_mark = deepest_stack;
        }
        if (figures.keys > 2 * every) heap_peak = std::max(heap_peak, heap);
    }
    long sampled_at_ = -1;

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    [[nodiscard]] int cells() const { return program->game.settings.width * program->game.settings.height; }

    Stage stage_now() const {
        const Minefield& f = program->game.board.field;
        bool any_mine = false, mine_open = false;
        for (int n = 1; n <= cells(); ++n) {
            any_mine = any_mine || f.content[n] == mine;
            mine_open = mine_open || (f.content[n] == mine && f.uncovered[n] == 1);
        }
        if (!any_mine) return Stage::cleared;
        return mine_open || program->game.board.areas_left == 0 ? Stage::ended : Stage::playing;
    }

    void look_at_program() {
        const Stage now = stage_now();
        // The neighbour counts are checked once per board, the rest at every poll.
        const std::string broken = broken_invariant(*program, now == Stage::playing && stage_ != Stage::playing);
        if (!broken.empty()) invariant_broken(broken);
        if (now != stage_) {
            plan_.clear();
            if (now == Stage::playing) ++figures.games;
            if (now == Stage::ended) ++(program->game.board.areas_left == 0 ? figures.won : figures.lost);
            stage_ = now;
        }
    }

    void fail_some_file_operation() {
        static const char* const ops[] = {"open", "read", "write", "close", "delete"};
        static const int numbers[] = {61, 68, 70, 71, 72, 75, 76, 57, 63};
        file_system.fail_next(ops[pick(5)], numbers[pick(9)]);
        ++figures.failures;
    }

    std::string any_key() {
        static const std::vector<std::string> others{keys::home,
                                                     keys::end,
                                                     keys::page_up,
                                                     keys::page_down,
                                                     keys::insert,
                                                     keys::del,
                                                     keys::tab,
                                                     keys::function_key(1),
                                                     keys::function_key(10),
                                                     "a",
                                                     "Z",
                                                     "7",
                                                     "~"};
        return others[static_cast<std::size_t>(pick(static_cast<int>(others.size())))];
    }

    std::string next_key() {
        if (!plan_.empty()) {
            std::string key = plan_.front();
            plan_.pop_front();
            return key;
        }
        if (program->platform.mode() == VideoMode::text) return chance(0.5) ? keys::enter : any_key();
        const double r = uniform(0, 1);
        switch (stage_) {
            case Stage::cleared:  // the main menu or the options screen
                if (r < 0.35) return keys::enter;
                if (r < 0.55) return keys::down;
                if (r < 0.62) return keys::up;
                if (r < 0.72) return keys::right;
                if (r < 0.80) return keys::left;
                if (r < 0.90) return keys::esc;
                return any_key();
            case Stage::playing:
                if (r < 0.85) {
                    plan_move(chance(0.03));
                    return next_key();
                }
                if (r < 0.93) return keys::space;
                if (r < 0.94) return keys::enter;
                if (r < 0.942) return keys::esc;
                if (r < 0.97)
                    return std::vector<std::string>{keys::up, keys::down, keys::left,
                                                    keys::right}[static_cast<std::size_t>(pick(4))];
                return any_key();
            case Stage::ended:  // the finished board, the name field or the tables
                if (r < 0.55) return std::string(1, static_cast<char>(32 + pick(95)));
                if (r < 0.65) return keys::backspace;
                if (r < 0.93) return keys::enter;
                if (r < 0.96) return keys::esc;
                return any_key();
        }
        return keys::enter;
    }

    // The way to a covered cell, safe or (now and then) a mine, and Enter on it.
    void plan_move(bool to_a_mine) {
        const Minefield& f = program->game.board.field;
        std::vector<int> targets;
        for (int n = 1; n <= cells(); ++n)
            if (f.uncovered[n] == 0 && (f.content[n] == mine) == to_a_mine) targets.push_back(n);
        if (targets.empty()) {
            plan_.push_back(keys::enter);
            return;
        }
        const int target = targets[static_cast<std::size_t>(pick(static_cast<int>(targets.size())))];
        const int w = program->game.settings.width;
        const int at = program->game.board.cursor_cell();
        const int dr = (target - 1) / w - (at - 1) / w, dc = (target - 1) % w - (at - 1) % w;
        for (int i = 0; i < std::abs(dr); ++i) plan_.push_back(dr > 0 ? keys::down : keys::up);
        for (int i = 0; i < std::abs(dc); ++i) plan_.push_back(dc > 0 ? keys::right : keys::left);
        // A flag refuses Enter: turn it into a question mark first.
        if (f.mark[target] == flag) plan_.push_back(keys::space);
        plan_.push_back(keys::enter);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const long keys = argc > 1 ? std::atol(argv[1]) : 1000000;
    const auto seed = static_cast<unsigned>(argc > 2 ? std::atol(argv[2]) : 1);
    const auto started = std::chrono::steady_clock::now();
    // On the heap, so that the stack holds only what the screens put there.
    const auto owned =
        std::make_unique<SoakPlatform>(keys, seed, reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
    SoakPlatform& platform = *owned;

    bool ended = false;
    while (!ended) {
        Program program(platform);
        platform.program = &program;
        try {
            run_screens(program, Screen::start_up);
            ++platform.figures.runs;
        } catch (const OutOfKeys&) {
            ended = true;
        }
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const Figures& f = platform.figures;
    std::printf("%ld keys in %.1f s: %ld runs, %ld games (%ld won, %ld lost), %ld failures injected\n", f.keys, seconds,
                f.runs, f.games, f.won, f.lost, f.failures);
    std::printf("heap in use (bytes) at every twentieth of the keys:");
    for (const std::size_t sample : platform.heap_samples) std::printf(" %zu", sample);
    std::printf("\nstack: %zu bytes deep after a tenth of the keys, %zu at most; peak RSS %ld KB\n",
                platform.stack_mark, platform.deepest_stack, max_rss_kb());
    int status = 0;
    // Room for what a later first visit of a rarer path may add; a leak of a few
    // bytes per game, or a screen that calls the next one instead of returning,
    // outgrows it long before the end.
    constexpr std::size_t heap_room = 64 * 1024, stack_room = 32 * 1024;
    if (platform.heap_peak > platform.heap_mark + heap_room) {
        std::printf("FAIL: the heap grew from %zu to %zu bytes\n", platform.heap_mark, platform.heap_peak);
        status = 1;
    }
    if (platform.deepest_stack > platform.stack_mark + stack_room) {
        std::printf("FAIL: the stack grew from %zu to %zu bytes\n", platform.stack_mark, platform.deepest_stack);
        status = 1;
    }
    if (f.won == 0 || f.lost == 0) {
        std::printf("FAIL: the session should win and lose games\n");
        status = 1;
    }
    return status;
}
