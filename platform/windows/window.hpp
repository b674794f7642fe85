#pragma once
// The game's window on Windows: the screens of the platform drawn as a VGA
// monitor shows them, scaled into the window by StretchDIBits from an indexed
// picture (each pixel a palette index, so the scaling never mixes colours).  The
// 640x480 graphics screen is scaled by the largest whole factor that fits the
// window (smaller windows shrink it to fit); the 80x25 text screen (9x16 cells,
// 720x400) and the 640x350 mode fill the same 4:3 picture.  The picture sits
// centred on black.  Text blinks and the text cursor blinks at VGA's rates.
//
// Only what changed is drawn again: the screens' dirty records say what, and the
// window is invalidated in that rectangle alone.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/platform.hpp"
#include "platform/render.hpp"

namespace sapperon::windows {

// The window could not be opened; what() says why.
struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Which blinking things are visible at a moment.
struct BlinkPhase {
    bool cursor_visible = true;
    bool blink_visible = true;
    bool operator==(const BlinkPhase&) const = default;
};
BlinkPhase blink_phase_at(std::uint64_t milliseconds);
// The first millisecond after `milliseconds` at which the blink phase changes.
std::uint64_t next_blink_toggle(std::uint64_t milliseconds);

// Where the picture lies in a client area of the given size.
struct PictureArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PictureArea&) const = default;
};
PictureArea picture_area(int client_width, int client_height);

class Window {
public:
    // Messages for the window go to `handler` (which returns nothing when it left
    // the message to Windows' default).
    using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM wparam, LPARAM lparam)>;

    explicit Window(Handler handler);  // throws WindowError
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Shows what changed on the screen of the mode.
    void present(VideoMode mode, Framebuffer& graphics, TextScreen& text, std::uint64_t now_ms);
    void toggle_full_screen();
    // The picture as it is shown, unscaled: 640x480, 640x350 or 720x400.
    [[nodiscard]] const IndexedImage& picture() const { return picture_; }
    [[nodiscard]] HWND handle() const { return window_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    void paint();
    // Invalidates the window rectangle that shows picture pixels [x1, x2) x [y1, y2).
    void invalidate_picture(int x1, int y1, int x2, int y2);

    Handler handler_;
    HWND window_ = nullptr;
    IndexedImage picture_;
    std::optional<VideoMode> shown_mode_;
    BlinkPhase shown_phase_;
    bool full_screen_ = false;
    WINDOWPLACEMENT windowed_placement_{};
    LONG_PTR windowed_style_ = 0;
};

}  // namespace sapperon::windows
