#pragma once
// The 640x480 graphics screen: one palette index (0 to 15) per pixel.  Every
// drawing call is clipped at the screen's edges.  The framebuffer remembers the
// rectangle that changed since a backend last showed it.
#include <array>
#include <cstdint>

namespace sapperon {

struct DirtyRect {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // inclusive; empty when x2 < x1
    [[nodiscard]] bool empty() const { return x2 < x1 || y2 < y1; }
    void add(int ax1, int ay1, int ax2, int ay2);
};

class Framebuffer {
public:
    static constexpr int width = 640;
    static constexpr int height = 480;

    Framebuffer() { clear(0); }

    void clear(int colour);
    void plot(int x, int y, int colour);
    // A solid line from (x1, y1) to (x2, y2), both end points included.
    void line(int x1, int y1, int x2, int y2, int colour);
    // A filled box with the corners (x1, y1) and (x2, y2), both included.
    void fill_box(int x1, int y1, int x2, int y2, int colour);

    [[nodiscard]] std::uint8_t at(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
    }
    [[nodiscard]] const std::uint8_t* data() const { return pixels_.data(); }

    // The area changed since the last call; the record is emptied.
    DirtyRect take_dirty();
    [[nodiscard]] bool dirty() const { return !dirty_.empty(); }

private:
    std::array<std::uint8_t, static_cast<std::size_t>(width) * height> pixels_{};
    DirtyRect dirty_;
};

}  // namespace sapperon
