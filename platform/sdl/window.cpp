#include "platform/sdl/window.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/sdl/compose_table.hpp"
#include "platform/sdl/session_bus.hpp"
#include "platform/sdl/window_icon.hpp"
#include "platform/sdl/x_errors.hpp"

namespace sapperon::sdl {

namespace {

// Starts SDL's video on a real display.  Left to itself SDL falls back to a
// display that shows nothing; unless the user chose a driver, only the drivers of
// real displays are tried, and the first one's complaint is the reason given.
void start_video() {
    tolerate_late_wakeups();
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && *chosen != '\0') {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw WindowError(SDL_GetError());
        return;
    }
    const bool wayland_possible =
        std::getenv("WAYLAND_DISPLAY") != nullptr || std::getenv("XDG_RUNTIME_DIR") != nullptr;
    std::string first_error;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        if (name == "wayland" && !wayland_possible) continue;  // its library would only complain on stderr
        SDL_SetHint(SDL_HINT_VIDEODRIVER, std::string(name).c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return;
        if (first_error.empty()) first_error = SDL_GetError();
    }
    throw WindowError(first_error.empty() ? std::string("no display") : first_error);
}

// The window's pixels are new memory, which the kernel would hand over a page at
// a time as the first picture is drawn; asked for in one go, it comes sooner.
void prepare_pixels(void* memory, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    auto* pixels = static_cast<std::uint8_t*>(memory);
    const std::uintptr_t into_page = reinterpret_cast<std::uintptr_t>(pixels) & (page - 1);
    (void)madvise(pixels - into_page, into_page + bytes, MADV_POPULATE_WRITE);  // only a hint
#else
    (void)memory;
    (void)bytes;
#endif
}

// The game's icon on the window (the desktop shows it in its task list).
void set_icon(SDL_Window* window) {
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, window_icon_size, window_icon_size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;  // the window does without
    for (int y = 0; y < window_icon_size; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(icon->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * icon->pitch);
        const std::uint8_t* indices = window_icon_pixels + static_cast<std::ptrdiff_t>(y) * window_icon_size;
        for (int x = 0; x < window_icon_size; ++x) row[x] = 0xFF000000U | vga_palette[indices[x]];
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

Window::Window(ScaleMode scale_mode) : DesktopWindow(scale_mode) {
    // Draw through the plain window surface: no 3D driver is loaded for a
    // picture that changes a few times a second.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    {
        // The input method opens with the video, and reads its compose table then;
        // the video looks for the session bus.
        const GameComposeTable compose;
        const NoSessionBusLaunch no_bus_launch;
        start_video();
    }
    // As large as the usable area of the display allows, with room for the
    // window's frame and title bar.
    WindowSize size{Framebuffer::width, Framebuffer::height};
    SDL_Rect desktop{};
    if (SDL_GetDisplayUsableBounds(0, &desktop) == 0) {
        constexpr int frame_width = 32;
        constexpr int frame_height = 48;
        size = first_window_size(desktop.w - frame_width, desktop.h - frame_height, scale_mode);
    }
    window_ = SDL_CreateWindow("SAPPERON", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                               SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError(error);
    }
    SDL_SetWindowMinimumSize(window_, Framebuffer::width, Framebuffer::height);
    set_icon(window_);
    shared_ = SharedImage::open(window_);
    presenter_.find_solids(shared_ != nullptr);
    SDL_StartTextInput();
}

Window::~Window() {
    shared_.reset();
    if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::full_screen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::toggle_full_screen() {
    if (full_screen()) {
        SDL_SetWindowFullscreen(window_, 0);
        // Back to the size it had; not every desktop restores it by itself.
        SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
    } else {
        SDL_GetWindowSize(window_, &windowed_width_, &windowed_height_);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    invalidate();
}

bool Window::attach_shared_image() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const bool resized = width != shared_->width() || height != shared_->height();
    if (!resized && !full_redraw_asked()) return true;
    if (!shared_->fit(width, height)) return false;
    if (resized) {
        prepare_pixels(shared_->pixels(),
                       static_cast<std::size_t>(shared_->pitch()) * 4 * static_cast<std::size_t>(height));
    }
    canvas_ = {shared_->pixels(), shared_->pitch(), width, height};
    // xRGB, as SDL maps the colours for a window of this kind.
    for (std::size_t i = 0; i < palette_.size(); ++i) palette_[i] = vga_palette[i] & 0xFFFFFFU;
    invalidate();
    return true;
}

bool Window::attach_surface() {
    if (shared_ != nullptr) {
        if (attach_shared_image()) return true;
        // No shared memory to be had for this size: SDL's surface from now on.
        shared_.reset();
        presenter_.find_solids(false);
        invalidate();
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return false;
    if (surface != surface_ || full_redraw_asked()) {
        if (surface != surface_) {
            prepare_pixels(surface->pixels,
                           static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h));
        }
        surface_ = surface;
        if (shadow_ != nullptr && (shadow_->w != surface->w || shadow_->h != surface->h)) {
            SDL_FreeSurface(shadow_);
            shadow_ = nullptr;
        }
        if (surface->format->BytesPerPixel == 4) {
            target_ = surface;
        } else {
            if (shadow_ == nullptr) {
                shadow_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
                if (shadow_ == nullptr) return false;
            }
            target_ = shadow_;
        }
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            const std::uint32_t rgb = vga_palette[i];
            palette_[i] = SDL_MapRGB(target_->format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                                     static_cast<Uint8>(rgb));
        }
        invalidate();
    }
    canvas_ = {static_cast<std::uint32_t*>(target_->pixels), target_->pitch / 4, target_->w, target_->h};
    return true;
}

void Window::set_title(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

bool Window::attach(int& width, int& height) {
    if (!attach_surface()) return false;
    width = canvas_.width;
    height = canvas_.height;
    return true;
}

void Window::draw(const Frame& frame) {
    const bool full = frame.full;
    const PictureView& picture = frame.picture;
    const ScreenArea& area = frame.area;
    // The display pixels of each part that changed.
    rects_.clear();
    fills_.clear();
    drawn_.clear();
    if (full) {
        rects_.push_back(scaler_.affected({0, 0, picture.width - 1, picture.height - 1}));
    } else {
        for (const DirtyRect& part : presenter_.changed_parts()) {
            const PixelRect rect = scaler_.affected(part);
            if (rect.empty()) continue;
            rects_.push_back(rect);
            if (shared_ != nullptr) find_fills(part, rect);
        }
        if (rects_.empty()) return;
    }
    if (!fills_.empty()) {
        // The server fills the large areas while the rest is drawn: they do not
        // overlap, so either may reach the screen first.
        for (const Fill& fill : fills_) shared_->fill(on_window(fill.rect), fill.colour);
        shared_->start();
    }
    const bool locked = shared_ == nullptr && SDL_MUSTLOCK(target_);
    if (locked) {
        SDL_LockSurface(target_);
        canvas_.pixels = static_cast<std::uint32_t*>(target_->pixels);
    }
    if (full) fill_pixels(canvas_.pixels, canvas_.pitch, canvas_.width, canvas_.height, palette_[0]);
    for (const PixelRect& rect : drawn_rects()) {
        if (rect.empty()) continue;
        std::uint32_t* origin = canvas_.pixels + (area.y + rect.y) * canvas_.pitch + area.x + rect.x;
        scaler_.draw(picture.pixels, palette_, rect, origin, canvas_.pitch);
    }
    if (locked) SDL_UnlockSurface(target_);
    show(full);
}

void Window::find_fills(const DirtyRect& part, const PixelRect& rect) {
    const std::size_t first = fills_.size();
    for (const Presenter::Solid& solid : presenter_.changed_solids()) {
        if (solid.rect.y1 < part.y1 || solid.rect.y2 > part.y2) continue;  // another part's
        const PixelRect inside = scaler_.inside(solid.rect);
        if (!inside.empty()) fills_.push_back({inside, palette_[solid.colour & 15U]});
    }
    holes_.clear();
    for (std::size_t i = first; i < fills_.size(); ++i) holes_.push_back(fills_[i].rect);
    subtract_rects(rect, holes_, drawn_);
}

SDL_Rect Window::on_window(const PixelRect& rect) const {
    return SDL_Rect{area().x + rect.x, area().y + rect.y, rect.width, rect.height};
}

void Window::show(bool full) {
    shown_.clear();
    if (full) {
        shown_.push_back({0, 0, canvas_.width, canvas_.height});
    } else {
        for (const PixelRect& rect : drawn_rects()) {
            if (!rect.empty()) shown_.push_back(on_window(rect));
        }
    }
    if (shared_ != nullptr) {
        // The areas of one colour were filled by the X server alone.  The
        // window's memory keeps what it held there: only rectangles drawn in
        // the same present are ever copied from it, so it is never shown.
        for (const SDL_Rect& rect : shown_) shared_->send(rect);
        shared_->finish();
        return;
    }
    if (target_ == shadow_) {
        for (SDL_Rect& rect : shown_) {
            SDL_Rect to = rect;
            SDL_BlitSurface(shadow_, &rect, surface_, &to);
        }
    }
    if (full) {
        SDL_UpdateWindowSurface(window_);
    } else {
        SDL_UpdateWindowSurfaceRects(window_, shown_.data(), static_cast<int>(shown_.size()));
    }
}

}  // namespace sapperon::sdl
