#pragma once
// The game's window, through SDL (what every desktop window shows is in
// platform/desktop/desktop_window.hpp).  The first window is the largest whole multiple of 640x480 that fits the
// display's usable area; the window keeps at least 640x480, because the 8x8 font
// loses strokes below one display pixel per game pixel whatever the filter (a
// display too small for that still gets the picture shrunk smoothly as a whole).
//
// Only what changed is drawn: the presenter says which parts of the picture
// changed, and the window is updated in the display pixels that depend on them.
// On an X11 display the window keeps its pixels in memory shared with the X
// server (shared_image.hpp), and the large areas of one colour in a change are
// filled by the server rather than drawn and copied.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/desktop_window.hpp"
#include "platform/sdl/shared_image.hpp"

namespace sapperon::sdl {

class Window final : public DesktopWindow {
public:
    explicit Window(ScaleMode scale_mode = ScaleMode::sharp);  // throws WindowError
    ~Window() override;

    void toggle_full_screen() override;
    [[nodiscard]] bool full_screen() const override;
    void set_title(const std::string& title) override;

private:
    // Where the pixels are drawn: the shared image's memory or a 32-bit surface.
    struct Canvas {
        std::uint32_t* pixels = nullptr;
        std::ptrdiff_t pitch = 0;  // pixels per row
        int width = 0;
        int height = 0;
    };
    // An area of one colour that the X server fills.
    struct Fill {
        PixelRect rect;
        std::uint32_t colour = 0;
    };
    bool attach(int& width, int& height) override;
    void draw(const Frame& frame) override;
    bool attach_surface();
    bool attach_shared_image();
    // The fills of the presenter's one-coloured rectangles in `part`, and the
    // rest of its area pixels `rect` to draw.
    void find_fills(const DirtyRect& part, const PixelRect& rect);
    // The rectangles a present draws and copies: the rest of the fills, if any.
    [[nodiscard]] const std::vector<PixelRect>& drawn_rects() const { return fills_.empty() ? rects_ : drawn_; }
    // Where a rectangle of the area lies in the window.
    [[nodiscard]] SDL_Rect on_window(const PixelRect& rect) const;
    void show(bool full);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SharedImage> shared_;  // none: the window draws into SDL's surface
    Canvas canvas_;
    SDL_Surface* surface_ = nullptr;  // the window's surface
    SDL_Surface* shadow_ = nullptr;   // a 32-bit surface drawn first when the window's is not 32-bit
    SDL_Surface* target_ = nullptr;   // surface_ or shadow_
    std::array<std::uint32_t, 16> palette_{};
    int windowed_width_ = Framebuffer::width;  // the size to return to from full screen
    int windowed_height_ = Framebuffer::height;
    std::vector<PixelRect> rects_;  // the parts of the area drawn by a present
    std::vector<SDL_Rect> shown_;   // and where they lie in the window
    // With the shared image: the areas of one colour that the X server fills,
    // and the rest of the rectangles, which is drawn.
    std::vector<Fill> fills_;
    std::vector<PixelRect> drawn_;
    std::vector<PixelRect> holes_;
};

}  // namespace sapperon::sdl
