#pragma once
// The game's window on Windows (what every desktop window shows is in
// platform/desktop/desktop_window.hpp).  The picture is scaled into a bitmap of the window's size,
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
#include <string>

#include "platform/desktop/desktop_window.hpp"

namespace sapperon::windows {

class Window final : public DesktopWindow {
public:
    // Messages for the window go to `handler` (which returns nothing when it left
    // the message to Windows' default).
    using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM wparam, LPARAM lparam)>;

    Window(Handler handler, ScaleMode scale_mode);  // throws WindowError
    ~Window() override;

    void toggle_full_screen() override;
    [[nodiscard]] bool full_screen() const override { return full_screen_; }
    void set_title(const std::string& title) override;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    void paint();
    // A bitmap of the client area's size; false when the window has no area (minimised).
    bool attach_bitmap(int width, int height);
    void release_bitmap();
    bool attach(int& width, int& height) override;
    void draw(const Frame& frame) override;

    Handler handler_;
    HWND window_ = nullptr;
    HDC bitmap_dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_bitmap_ = nullptr;
    std::uint32_t* pixels_ = nullptr;  // the bitmap's, top row first, 0x00RRGGBB
    int bitmap_width_ = 0;
    int bitmap_height_ = 0;
    bool full_screen_ = false;
    WINDOWPLACEMENT windowed_placement_{};
    LONG_PTR windowed_style_ = 0;
};

}  // namespace sapperon::windows
