#pragma once
// The game's window on Windows: the presenter's picture of the screens (what a
// VGA monitor shows) scaled into the window by the one scaling rule of the game,
// centred on black.  The picture is scaled into a bitmap of the window's size,
// which the window is painted from pixel for pixel.  The first window is the
// largest whole multiple of 640x480 that fits the desktop's work area, and the
// window keeps at least 640x480 (a monitor too small for that still gets the
// picture shrunk smoothly as a whole, in full screen).
//
// Only what changed is drawn: the presenter says which rectangle of the picture
// changed, and the window is updated in the pixels that depend on it.
#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/pc/presenter.hpp"
#include "platform/pc/render.hpp"
#include "platform/pc/scaling.hpp"
#include "platform/platform.hpp"

namespace sapperon::windows {

// The window could not be opened; what() says why.
struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Window {
public:
    // Messages for the window go to `handler` (which returns nothing when it left
    // the message to Windows' default).
    using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM wparam, LPARAM lparam)>;

    Window(Handler handler, ScaleMode scale_mode);  // throws WindowError
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Shows what changed on the screen of the mode.
    void present(VideoMode mode, Framebuffer& graphics, TextScreen& text, std::uint64_t now_ms);
    // The window's size changed or its contents were lost: draw it all again.
    void invalidate() { full_redraw_ = true; }
    void toggle_full_screen();
    void set_title(const std::string& title);
    // When blinking next changes the picture, if it does.
    [[nodiscard]] std::optional<std::uint64_t> next_change(std::uint64_t now_ms) const {
        return presenter_.next_change(now_ms);
    }
    // The picture as it was last shown, unscaled: 640x480, 640x350 or 720x400.
    [[nodiscard]] IndexedImage picture() const;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    void paint();
    // A bitmap of the client area's size; false when the window has no area (minimised).
    bool attach_bitmap(int width, int height);
    void release_bitmap();

    Handler handler_;
    HWND window_ = nullptr;
    HDC bitmap_dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_bitmap_ = nullptr;
    std::uint32_t* pixels_ = nullptr;  // the bitmap's, top row first, 0x00RRGGBB
    int bitmap_width_ = 0;
    int bitmap_height_ = 0;
    bool full_redraw_ = true;
    bool full_screen_ = false;
    WINDOWPLACEMENT windowed_placement_{};
    LONG_PTR windowed_style_ = 0;
    ScaleMode scale_mode_;
    Presenter presenter_;
    Scaler scaler_;
    ScreenArea area_;
};

}  // namespace sapperon::windows
