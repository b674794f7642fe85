// How long the script driver takes over a long session: thousands of keys, each
// read by a program that draws something for it, and a long wait.
#include <benchmark/benchmark.h>

#include <sstream>

#include "platform/headless/script_driver.hpp"
#include "platform/keys.hpp"

namespace sapperon::headless {
namespace {

void draw_every_key(Platform& platform) {
    platform.set_mode(VideoMode::graphics);
    int x = 0;
    for (;;) {
        const std::string key = platform.poll_key();
        if (key.empty()) continue;
        if (key == keys::esc) return;
        platform.graphics().fill_box(x % 620, 100, x % 620 + 19, 119, x % 16);
        ++x;
    }
}

void run(benchmark::State& state, const std::string& script) {
    for (auto _ : state) {
        std::ostringstream output;
        std::ostringstream errors;
        const int status = run_script(script, "bench.script", draw_every_key, output, errors);
        if (status != 0) state.SkipWithError("the script failed");
        benchmark::DoNotOptimize(output.str());
    }
}

void ThousandsOfKeyLines(benchmark::State& state) {
    std::string script;
    for (int i = 0; i < 5000; ++i) script += i % 10 == 0 ? "text 1 1 10\n" : "key Right\n";
    script += "key Esc\nexpect-end\n";
    run(state, script);
}
BENCHMARK(ThousandsOfKeyLines)->Unit(benchmark::kMillisecond);

void AMinuteOfWaiting(benchmark::State& state) { run(state, "wait 60\nkey Esc\n"); }
BENCHMARK(AMinuteOfWaiting)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sapperon::headless

BENCHMARK_MAIN();
