#pragma once
// The game's window: the screens of the platform drawn as a VGA monitor shows
// them.  The 640x480 graphics screen is scaled by the largest whole factor that
// fits the window (smaller windows shrink it to fit); the 80x25 text screen (9x16
// cells, 720x400) and the 640x350 mode fill the same 4:3 picture, stretched as a
// monitor stretches them.  The picture sits centred on black.  Text blinks and
// the text cursor blinks at the rates of VGA (the cursor every 16 frames of 70 Hz,
// blinking characters every 32).
//
// Only what changed is drawn: the framebuffer's and the text screen's dirty
// records say what, and the window is updated in that rectangle alone.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/platform.hpp"
#include "platform/render.hpp"

namespace sapperon::sdl {

// The window could not be opened; what() is SDL's reason.
struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Which blinking things are visible at a moment.
struct BlinkPhase {
    bool cursor_visible = true;
    bool blink_visible = true;
    bool operator==(const BlinkPhase&) const = default;
};
BlinkPhase blink_phase_at(std::uint64_t ticks);
// The first tick after `ticks` at which the blink phase changes.
std::uint64_t next_blink_toggle(std::uint64_t ticks);

class Window {
public:
    Window();  // throws WindowError
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Shows what changed on the screen of the mode.
    void present(VideoMode mode, Framebuffer& graphics, TextScreen& text, std::uint64_t now_ticks);
    // The window's contents were lost or its size changed: draw it all again.
    void invalidate() { full_redraw_ = true; }
    void toggle_full_screen();
    void set_title(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }
    // The picture as it is shown, unscaled: 640x480, 640x350 or 720x400.
    [[nodiscard]] IndexedImage picture(VideoMode mode, const Framebuffer& graphics, const TextScreen& text,
                                       std::uint64_t now_ticks) const;

private:
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
    };
    bool attach_surface();
    [[nodiscard]] Area picture_area() const;
    // Draws the source rectangle [x1, x2) x [y1, y2) of an indexed picture scaled
    // into the picture area; returns the window rectangle it covered.
    SDL_Rect draw_scaled(const std::uint8_t* pixels, int width, int height, int x1, int y1, int x2, int y2);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the window's surface
    SDL_Surface* shadow_ = nullptr;   // a 32-bit surface drawn first when the window's is not 32-bit
    SDL_Surface* target_ = nullptr;   // surface_ or shadow_
    std::uint32_t palette_[16] = {};
    int windowed_width_ = Framebuffer::width;  // the size to return to from full screen
    int windowed_height_ = Framebuffer::height;
    bool full_redraw_ = true;
    std::optional<VideoMode> shown_mode_;
    IndexedImage text_picture_;  // the text screen as last shown
    BlinkPhase shown_phase_;
};

}  // namespace sapperon::sdl
