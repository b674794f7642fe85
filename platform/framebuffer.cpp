#include "platform/framebuffer.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace sapperon {

void DirtyRect::add(int ax1, int ay1, int ax2, int ay2) {
    if (empty()) {
        x1 = ax1;
        y1 = ay1;
        x2 = ax2;
        y2 = ay2;
        return;
    }
    x1 = std::min(x1, ax1);
    y1 = std::min(y1, ay1);
    x2 = std::max(x2, ax2);
    y2 = std::max(y2, ay2);
}

void Framebuffer::clear(int colour) {
    pixels_.fill(static_cast<std::uint8_t>(colour & 15));
    dirty_.add(0, 0, width - 1, height - 1);
}

void Framebuffer::plot(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels_[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(colour & 15);
    dirty_.add(x, y, x, y);
}

void Framebuffer::fill_box(int x1, int y1, int x2, int y2, int colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width - 1);
    y2 = std::min(y2, height - 1);
    if (x1 > x2 || y1 > y2) return;
    const auto value = static_cast<std::uint8_t>(colour & 15);
    const auto length = static_cast<std::size_t>(x2) - static_cast<std::size_t>(x1) + 1;
    auto* row = pixels_.data() + static_cast<std::size_t>(y1) * width + static_cast<std::size_t>(x1);
    // Most boxes of the game are a cell's edge or face, one to twenty pixels wide:
    // their rows are written with a few whole 8-byte words (the last ones
    // overlapping those before) rather than a library call each.
    const std::uint64_t word = value * 0x0101010101010101ULL;
    const auto put_word = [&word](std::uint8_t* at) { std::memcpy(at, &word, sizeof word); };
    if (length == 1) {
        for (int y = y1; y <= y2; ++y, row += width) *row = value;
    } else if (length >= 8 && length <= 16) {
        for (int y = y1; y <= y2; ++y, row += width) {
            put_word(row);
            put_word(row + length - 8);
        }
    } else if (length > 16 && length <= 32) {
        for (int y = y1; y <= y2; ++y, row += width) {
            put_word(row);
            put_word(row + 8);
            put_word(row + length - 16);
            put_word(row + length - 8);
        }
    } else {
        for (int y = y1; y <= y2; ++y, row += width) std::memset(row, value, length);
    }
    dirty_.add(x1, y1, x2, y2);  // once for the whole box
}

void Framebuffer::line(int x1, int y1, int x2, int y2, int colour) {
    if (y1 == y2 || x1 == x2) {  // the game's lines are all straight across or down
        fill_box(x1, y1, x2, y2, colour);
        return;
    }
    // Bresenham for everything else; points off the screen are clipped one by one.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        plot(x1, y1, colour);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

DirtyRect Framebuffer::take_dirty() {
    DirtyRect taken = dirty_;
    dirty_ = DirtyRect{};
    return taken;
}

}  // namespace sapperon
