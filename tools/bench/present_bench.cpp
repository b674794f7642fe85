// The window's present of the Enter that floods the largest board: scaling the
// parts that changed into the window's surface and the X server's copy of them to
// the screen (SDL waits for it), timed inside the game without the key's way to
// it.  Run it on an X server of the size wanted (tools/bench/present_bench.py
// starts one):
//
//     present_bench [--fullscreen] [ROUNDS]
//
// Each round shows the board before the flood, then times the present of the
// board after it.  Prints the median, quartiles, least and most in microseconds.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "bench_board.hpp"
#include "platform/sdl/window.hpp"

namespace sapperon {
namespace {

// Makes `screen` show `picture`, drawing only the pixels that differ.
void show(Framebuffer& screen, const std::vector<std::uint8_t>& picture) {
    for (int y = 0; y < Framebuffer::height; ++y) {
        for (int x = 0; x < Framebuffer::width; ++x) {
            const std::uint8_t colour = picture[static_cast<std::size_t>(y) * Framebuffer::width + x];
            if (screen.at(x, y) != colour) screen.plot(x, y, colour);
        }
    }
}

// Lets the window manager and the X server settle the window's size.
void settle(sdl::Window& window) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < until) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_WINDOWEVENT) window.invalidate();
        }
        SDL_Delay(10);
    }
}

int run(bool full_screen, int rounds) {
    bench::LargestBoard covered(bench::corner_mine());
    const Framebuffer& before_screen = covered.platform.graphics();
    const std::vector<std::uint8_t> before(before_screen.data(),
                                           before_screen.data() + Framebuffer::width * Framebuffer::height);
    covered.platform.press(keys::enter);
    covered.platform.press(keys::esc);
    play_loop(covered.platform, covered.game);
    const Framebuffer& after_screen = covered.platform.graphics();
    const std::vector<std::uint8_t> after(after_screen.data(),
                                          after_screen.data() + Framebuffer::width * Framebuffer::height);

    sdl::Window window;
    if (full_screen) window.toggle_full_screen();
    settle(window);
    Framebuffer screen;
    TextScreen text;
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        show(screen, before);
        window.present(VideoMode::graphics, screen, text, 0);
        SDL_Delay(20);  // the flood comes a while after the last picture, as after a key
        show(screen, after);
        const auto start = std::chrono::steady_clock::now();
        window.present(VideoMode::graphics, screen, text, 0);
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](std::size_t i) { return times[std::min(i, times.size() - 1)]; };
    std::printf("%s: present of the flood: median %.0f us (quartiles %.0f-%.0f, least %.0f, most %.0f; %zu rounds)\n",
                full_screen ? "full screen" : "first window", at(times.size() / 2), at(times.size() / 4),
                at(3 * times.size() / 4), times.front(), times.back(), times.size());
    return 0;
}

}  // namespace
}  // namespace sapperon

int main(int argc, char** argv) {
    bool full_screen = false;
    int rounds = 100;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--fullscreen") {
            full_screen = true;
        } else {
            rounds = std::max(1, std::atoi(argv[i]));
        }
    }
    try {
        return sapperon::run(full_screen, rounds);
    } catch (const sapperon::WindowError& error) {
        std::fprintf(stderr, "present_bench: no window: %s\n", error.what());
        return 1;
    }
}
