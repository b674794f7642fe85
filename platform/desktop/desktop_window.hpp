#pragma once
// What a desktop game's window shows, the same for every window system: the
// presenter's picture of the screens (what a VGA monitor shows) scaled into the
// window by the one scaling rule of the game, centred on black, and only what
// changed drawn again.  A window system gives the pixels to draw in and draws
// and shows what a present asks of it; the rest is here.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/pc/presenter.hpp"
#include "platform/pc/render.hpp"
#include "platform/pc/scaling.hpp"
#include "platform/platform.hpp"

namespace sapperon {

// The window could not be opened; what() says why.
struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class DesktopWindow {
public:
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;
    virtual ~DesktopWindow() = default;

    // Shows what changed on the screen of the mode.
    void present(VideoMode mode, Framebuffer& graphics, TextScreen& text, std::uint64_t now_ms);
    // The window's contents were lost or its size changed: draw it all again.
    void invalidate() { full_redraw_ = true; }
    virtual void toggle_full_screen() = 0;
    [[nodiscard]] virtual bool full_screen() const = 0;
    virtual void set_title(const std::string& title) = 0;
    // When blinking next changes the picture, if it does.
    [[nodiscard]] std::optional<std::uint64_t> next_change(std::uint64_t now_ms) const {
        return presenter_.next_change(now_ms);
    }
    // The picture as it was last shown, unscaled: 640x480, 640x350 or 720x400.
    [[nodiscard]] IndexedImage picture() const { return presenter_.image(); }

protected:
    explicit DesktopWindow(ScaleMode scale_mode) : scale_mode_(scale_mode) {}

    // What one present draws: the picture, the area of the window it fills, and
    // either all of it (full) or the part the presenter says changed.
    struct Frame {
        PictureView picture;
        ScreenArea area;
        bool full = false;
        DirtyRect changed;
    };
    // The window system's part.  Readies the pixels to draw in and gives their
    // size; false when the window shows nothing now (minimised, no surface).
    virtual bool attach(int& width, int& height) = 0;
    // Draws what the frame asks for into those pixels and shows it.
    virtual void draw(const Frame& frame) = 0;

    [[nodiscard]] bool full_redraw_asked() const { return full_redraw_; }
    // Where the picture lies in the window since the last present.
    [[nodiscard]] const ScreenArea& area() const { return area_; }

    Presenter presenter_;
    Scaler scaler_;

private:
    ScaleMode scale_mode_;
    ScreenArea area_;
    bool full_redraw_ = true;
};

}  // namespace sapperon
