#pragma once
// The window's pixels in memory shared with the X server (its MIT-SHM
// extension), where SDL would keep them in its own, and the server's own fill of
// a rectangle with one colour.  A large area of a change that is one colour (the
// board after a flood) is then filled by the server instead of being drawn into
// the memory and copied from it, which moves a third of the bytes.  Only on an
// X11 display that shares memory with the game; elsewhere the window draws into
// SDL's surface.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace sapperon::sdl {

class SharedImage {
public:
    // Nothing when the window is not on an X11 display, the display has no
    // shared memory, or its pixels are not 32-bit xRGB.
    static std::unique_ptr<SharedImage> open(SDL_Window* window);
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;
    ~SharedImage();

    // Pixels for a window of this size (their contents undefined after a change
    // of size); false when the memory cannot be had.
    bool fit(int width, int height);
    [[nodiscard]] std::uint32_t* pixels() const;
    [[nodiscard]] std::ptrdiff_t pitch() const;  // pixels per row
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    // Shows rectangles of the window: send() a rectangle of the image and fill()
    // one with a colour, then finish() (the server has them all).  start() hands
    // the server what it has so far, to work on meanwhile.
    void send(const SDL_Rect& rect);
    void fill(const SDL_Rect& rect, std::uint32_t colour);
    void start();
    void finish();

    struct Connection;  // the display's side of it

private:
    explicit SharedImage(std::unique_ptr<Connection> connection);
    void release();

    std::unique_ptr<Connection> connection_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace sapperon::sdl
