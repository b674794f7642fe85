// Scaling the picture into the window: the whole picture (a resize or a change of
// mode), the rectangle a cursor move changes, and the rectangle the Enter that
// floods the largest board changes.  The picture is the game's own board after
// the flood, and each rectangle the one the game marked as changed.  Sizes:
// 1280x960 (a 2x window), 1440x1080 (full screen at 1920x1080, sharp) and
// 1024x768 (full screen at 1366x768, sharp).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "bench_board.hpp"
#include "platform/framebuffer.hpp"
#include "platform/keys.hpp"
#include "platform/pc/render.hpp"
#include "platform/pc/scaling.hpp"

namespace sapperon {
namespace {

struct Changes {
    std::vector<std::uint8_t> picture;
    DirtyRect flood;
    DirtyRect cursor;
};

// The board after the flood, and what a cursor move and then the flood changed.
const Changes& board_changes() {
    static const Changes changes = [] {
        Changes made;
        bench::LargestBoard board(bench::corner_mine());
        Framebuffer& screen = board.platform.graphics();
        (void)screen.take_dirty();
        board.platform.press(keys::right);
        board.platform.press(keys::esc);
        play_loop(board.platform, board.game);
        made.cursor = screen.take_dirty();
        board.platform.press(keys::enter);
        board.platform.press(keys::esc);
        play_loop(board.platform, board.game);
        made.flood = screen.take_dirty();
        made.picture.assign(screen.data(), screen.data() + Framebuffer::width * Framebuffer::height);
        return made;
    }();
    return changes;
}

std::array<std::uint32_t, 16> target_palette() {
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = vga_palette[i];
    return colours;
}

// What is scaled: the whole picture, the flood's rectangle, the cursor's, or the
// whole of a picture of random pixels (no row repeats another: the slowest case).
enum Change { everything, flood, cursor, noise };

std::vector<std::uint8_t> noise_picture() {
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(Framebuffer::width) * Framebuffer::height);
    std::uint32_t seed = 1;
    for (auto& pixel : picture) {
        seed = seed * 1664525U + 1013904223U;
        pixel = static_cast<std::uint8_t>(seed >> 28);
    }
    return picture;
}

void scale_picture(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const Changes& changes = board_changes();
    const Change change = static_cast<Change>(state.range(2));
    const DirtyRect whole{0, 0, Framebuffer::width - 1, Framebuffer::height - 1};
    const DirtyRect changed = change == flood ? changes.flood : change == cursor ? changes.cursor : whole;
    const std::vector<std::uint8_t> picture = change == noise ? noise_picture() : changes.picture;
    Scaler scaler;
    scaler.configure(Framebuffer::width, Framebuffer::height, width, height);
    const auto palette = target_palette();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
    const PixelRect rect = scaler.affected(changed);
    for (auto _ : state) {
        scaler.draw(picture.data(), palette, rect, out.data() + rect.y * width + rect.x, width);
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = static_cast<double>(rect.width) * rect.height;
    state.SetItemsProcessed(state.iterations() * rect.width * rect.height);
}
BENCHMARK(scale_picture)
    ->ArgNames({"w", "h", "change"})
    ->ArgsProduct({{1280}, {960}, {everything, flood, cursor, noise}})
    ->ArgsProduct({{1440}, {1080}, {everything, flood, cursor, noise}})
    ->ArgsProduct({{1024}, {768}, {everything, flood, cursor, noise}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sapperon
