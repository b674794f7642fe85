#pragma once
// How the picture of the screen fills a display, the same for every backend.
//
// The picture keeps the 4:3 shape a VGA monitor gives all of its modes (640x480,
// 640x350 and the 720x400 text mode alike), sits centred on black and is as large
// as the display allows.  Where a whole multiple of 640x480 fills at least 90 % of
// the side that limits it, that multiple is used and every pixel is an exact
// square of display pixels.  Otherwise the picture is scaled sharply to the exact
// size: each game pixel keeps a solid core of display pixels (the one under its
// centre always among them) and only the display pixels that straddle an edge
// between two game pixels mix their colours, so no row or column is dropped or
// doubled unevenly and every edge is at most one display pixel soft.  A display
// smaller than the picture shrinks it smoothly as a whole, every display pixel the
// average of the game pixels it covers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/framebuffer.hpp"

namespace sapperon {

enum class ScaleMode {
    sharp,  // whole factors where they fill the display well enough, else sharp scaling
    whole,  // whole factors only (a display smaller than 640x480 still shrinks the picture)
};

// "sharp" or "whole"; false for anything else.
bool parse_scale_mode(std::string_view text, ScaleMode& mode);

// Where the picture lies on a display; whole_factor is the multiple of 640x480
// when the area is one, else 0.
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
    int whole_factor = 0;
    bool operator==(const ScreenArea&) const = default;
};

ScreenArea fit_screen(int display_width, int display_height, ScaleMode mode);

// The size of a window's first picture where room_width x room_height is free
// for it (the usable area of the display, less the window's frame): the largest
// whole multiple of 640x480 that fits, where one above 1 does; else, scaling
// sharply, the largest 4:3 size that fits (960x720 in 1366x720), never below
// 640x480.
struct WindowSize {
    int width = 0, height = 0;
    bool operator==(const WindowSize&) const = default;
};
WindowSize first_window_size(int room_width, int room_height, ScaleMode mode);

// A rectangle of display pixels: x, y, width, height.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
};

// Fills `height` rows of `width` pixels from `out` (pitch counts pixels per row)
// with one colour; a large rectangle is written past the processor's caches
// where it can.
void fill_pixels(std::uint32_t* out, std::ptrdiff_t pitch, int width, int height, std::uint32_t colour);

// Adds to `out` the parts of `whole` outside `holes` (rectangles inside it that do
// not overlap) as rectangles that do not overlap, band of rows by band of rows.
void subtract_rects(const PixelRect& whole, const std::vector<PixelRect>& holes, std::vector<PixelRect>& out);

// Scales an indexed picture into an area, a rectangle at a time.  Colours are
// 32-bit values in whatever byte order the target uses: mixing works on each of
// the four bytes alike.
class Scaler {
public:
    // A picture of picture_width x picture_height shown in an area_width x
    // area_height area.
    void configure(int picture_width, int picture_height, int area_width, int area_height);
    [[nodiscard]] bool configured_for(int picture_width, int picture_height, int area_width, int area_height) const;

    // The area pixels that depend on the picture pixels in `changed` (inclusive
    // picture coordinates); relative to the area's top-left corner.
    [[nodiscard]] PixelRect affected(const DirtyRect& changed) const;
    // The area pixels that depend on the picture pixels in `rect` alone.
    [[nodiscard]] PixelRect inside(const DirtyRect& rect) const;
    // Writes the area pixels of `rect` (from affected()): out points at the
    // target's pixel for rect's top-left corner, pitch counts pixels per row.
    // Enlarging, every area pixel mixes at most two picture pixels along each
    // axis; those mixes come from tables of every pair of palette colours, and
    // rows that repeat are copied.  A large rectangle scaled sharply is written
    // past the processor's caches where it can.
    void draw(const std::uint8_t* picture, const std::array<std::uint32_t, 16>& palette, const PixelRect& rect,
              std::uint32_t* out, std::ptrdiff_t pitch) const;
    // The same pixels as draw(), each mixed on its own from the picture pixels it
    // takes: how a shrinking picture is drawn.
    void draw_each_pixel(const std::uint8_t* picture, const std::array<std::uint32_t, 16>& palette,
                         const PixelRect& rect, std::uint32_t* out, std::ptrdiff_t pitch) const;

private:
    // The picture pixels one area pixel takes along one axis, with their weights
    // (out of 65536; a single pixel has no weights).
    struct Tap {
        int first = 0;
        int count = 1;
        std::size_t weights = 0;  // offset into Axis::weights
    };
    struct Axis {
        std::vector<Tap> taps;
        std::vector<std::uint32_t> weights;
        int source = 0;
        [[nodiscard]] int first_touching(int source_first) const;
        [[nodiscard]] int last_touching(int source_last) const;
        [[nodiscard]] int first_within(int source_first) const;
        [[nodiscard]] int last_within(int source_last) const;
    };
    static Axis make_axis(int source, int output);

    // Enlarging: what one area pixel takes along an axis, the picture pixels
    // `first` and `second` (the same one for a pixel that mixes nothing) and
    // where the table of the mixes of their colours starts in mixes_.
    struct Step {
        std::int32_t first = 0;
        std::int32_t second = 0;
        std::uint32_t table = 0;
    };
    void make_steps();
    void make_mixes(const std::array<std::uint32_t, 16>& palette) const;
    void draw_row(const std::uint8_t* source, const Step* steps, std::size_t width, std::uint32_t* target) const;
    void draw_mixed_row(const std::uint8_t* above, const std::uint8_t* below, const Step& row, const Step* steps,
                        std::size_t width, std::uint32_t* target) const;

    Axis x_, y_;
    int picture_width_ = 0;
    int picture_height_ = 0;
    bool enlarging_ = false;  // no area pixel takes more than two picture pixels along either axis
    std::vector<Step> x_steps_, y_steps_;
    // The weight of the first of the two picture pixels of each table of mixes.
    std::vector<std::uint32_t> table_weights_;
    // One table of 256 colours per weight, indexed by 16 * first + second; the
    // first table takes the first colour alone.  Made for the palette of the last
    // draw.
    mutable std::vector<std::uint32_t> mixes_;
    mutable std::array<std::uint32_t, 16> mixes_palette_{};
    // A large rectangle's rows are made here before they are written out: the
    // last row drawn from a single picture row, and the last mixed one.
    mutable std::vector<std::uint32_t> drawn_row_, mixed_row_;
};

}  // namespace sapperon
