#pragma once
// What a VGA monitor shows of the program's screens, worked out once for every
// backend: the graphics screen at 640x480 (or its top 350 rows in the 640x350
// mode), the 80x25 text screen at 720x400 in 9x16 cells with blinking characters
// and the blinking underline cursor, and the rectangle of that picture that
// changed since the backend last showed it.  Backends scale the picture
// (platform/pc/scaling.hpp) and blit; they decide nothing about how it looks.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/framebuffer.hpp"
#include "platform/pc/render.hpp"
#include "platform/platform.hpp"
#include "platform/text_screen.hpp"

namespace sapperon {

// Which blinking things are visible at a moment (milliseconds of a steady clock).
struct BlinkPhase {
    bool cursor_visible = true;
    bool characters_visible = true;
    bool operator==(const BlinkPhase&) const = default;
};
BlinkPhase blink_phase_at(std::uint64_t milliseconds);
// The first millisecond after `milliseconds` at which the blink phase changes.
std::uint64_t next_blink_toggle(std::uint64_t milliseconds);

// The picture as the monitor shows it, unscaled, in palette indices row by row.
struct PictureView {
    int width = 0;
    int height = 0;
    const std::uint8_t* pixels = nullptr;
};

// The picture size of a mode: 640x480, 640x350 or 720x400.
int picture_width(VideoMode mode);
int picture_height(VideoMode mode);

class Presenter {
public:
    // Brings the picture up to date with the screens of `mode` as they look at
    // `now_ms`, and returns the rectangle of the picture that changed since the
    // last update (inclusive; all of it after a change of mode or invalidate()).
    // Takes the screens' own records of what changed.
    DirtyRect update(VideoMode mode, Framebuffer& graphics, TextScreen& text, std::uint64_t now_ms);
    // The parts of the last update's rectangle that really changed: bands of rows,
    // each with the columns from its first to its last changed pixel, top to
    // bottom (the whole picture after a change of mode or invalidate()).  They
    // leave out what the screens drew again with the same pixels and the rows
    // between changes far apart, such as a cell and the status line.
    [[nodiscard]] const std::vector<DirtyRect>& changed_parts() const { return parts_; }
    // Large rectangles of a single colour among the parts of the last update, found
    // when asked for: a display that fills them itself need not copy their pixels.
    // Each is at least solid_width pixels wide and solid_height rows high; none
    // when the whole picture changed.
    struct Solid {
        DirtyRect rect;
        std::uint8_t colour = 0;
    };
    static constexpr int solid_width = 64;
    static constexpr int solid_height = 8;
    void find_solids(bool wanted);
    // What the search for them keeps from row to row.
    struct SolidSearch {
        std::vector<Solid> open, runs, next;
        std::vector<bool> continued;
    };
    [[nodiscard]] const std::vector<Solid>& changed_solids() const { return solids_; }
    // The picture of the last update.
    [[nodiscard]] PictureView picture() const;
    // A copy of that picture, for a screenshot.
    [[nodiscard]] IndexedImage image() const;
    [[nodiscard]] VideoMode mode() const { return mode_; }
    // When blinking next changes the picture: in the text mode only.
    [[nodiscard]] std::optional<std::uint64_t> next_change(std::uint64_t now_ms) const;
    // The next update returns the whole picture.
    void invalidate() { full_ = true; }

private:
    std::vector<std::uint8_t> text_picture_;
    const std::uint8_t* graphics_pixels_ = nullptr;
    std::vector<std::uint8_t> graphics_shown_;  // the graphics screen as the last update returned it
    std::vector<DirtyRect> parts_;
    std::vector<Solid> solids_;
    // What finds them, while a display wants them: a backend that never does (the
    // browser) then carries none of its code.
    void (*find_solids_)(const std::uint8_t* picture, int width, const std::vector<DirtyRect>& parts,
                         SolidSearch& search, std::vector<Solid>& solids) = nullptr;
    SolidSearch search_;
    VideoMode mode_ = VideoMode::text;
    BlinkPhase phase_;
    bool full_ = true;
};

}  // namespace sapperon
