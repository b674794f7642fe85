#include "platform/sdl/window.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/sdl/window_icon.hpp"

namespace sapperon::sdl {

namespace {

// VGA's vertical refresh in the text modes, and the frames per blink phase.
constexpr std::uint64_t refresh_hz = 70;
constexpr std::uint64_t cursor_frames = 16;
constexpr std::uint64_t blink_frames = 32;

constexpr int ceil_div(int a, int b) { return (a + b - 1) / b; }

// Starts SDL's video on a real display.  Left to itself SDL falls back to a
// display that shows nothing; unless the user chose a driver, only the drivers of
// real displays are tried, and the first one's complaint is the reason given.
void start_video() {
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

BlinkPhase blink_phase_at(std::uint64_t ticks) {
    const std::uint64_t frame = ticks * refresh_hz / 1000;
    return {(frame / cursor_frames) % 2 == 0, (frame / blink_frames) % 2 == 0};
}

std::uint64_t next_blink_toggle(std::uint64_t ticks) {
    // Every blink toggle falls on a cursor toggle, so the cursor's period decides.
    const std::uint64_t frame = ticks * refresh_hz / 1000;
    const std::uint64_t next_frame = (frame / cursor_frames + 1) * cursor_frames;
    return (next_frame * 1000 + refresh_hz - 1) / refresh_hz;
}

Window::Window() {
    // Draw through the plain window surface: no 3D driver is loaded for a
    // picture that changes a few times a second.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    start_video();
    int scale = 1;
    SDL_Rect desktop{};
    if (SDL_GetDisplayUsableBounds(0, &desktop) == 0 && desktop.w >= 2 * Framebuffer::width &&
        desktop.h >= 2 * Framebuffer::height) {
        scale = 2;
    }
    window_ = SDL_CreateWindow("SAPPERON", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Framebuffer::width * scale,
                               Framebuffer::height * scale, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError(error);
    }
    SDL_SetWindowMinimumSize(window_, Framebuffer::width / 4, Framebuffer::height / 4);
    set_icon(window_);
    SDL_StartTextInput();
}

Window::~Window() {
    if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::toggle_full_screen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (full) {
        SDL_SetWindowFullscreen(window_, 0);
        // Back to the size it had; not every desktop restores it by itself.
        SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
    } else {
        SDL_GetWindowSize(window_, &windowed_width_, &windowed_height_);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    full_redraw_ = true;
}

bool Window::attach_surface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return false;
    if (surface != surface_ || full_redraw_) {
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
        for (int i = 0; i < 16; ++i) {
            const std::uint32_t rgb = vga_palette[static_cast<std::size_t>(i)];
            palette_[i] = SDL_MapRGB(target_->format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                                     static_cast<Uint8>(rgb));
        }
        full_redraw_ = true;
    }
    return true;
}

Window::Area Window::picture_area() const {
    const int w = target_->w;
    const int h = target_->h;
    Area area;
    const int factor = std::min(w / Framebuffer::width, h / Framebuffer::height);
    if (factor >= 1) {
        area.w = Framebuffer::width * factor;
        area.h = Framebuffer::height * factor;
    } else {
        // A window smaller than the screen: the largest 4:3 picture that fits.
        area.w = std::min(w, h * 4 / 3);
        area.h = area.w * 3 / 4;
    }
    area.x = (w - area.w) / 2;
    area.y = (h - area.h) / 2;
    return area;
}

SDL_Rect Window::draw_scaled(const std::uint8_t* pixels, int width, int height, int x1, int y1, int x2, int y2) {
    const Area area = picture_area();
    const int dx1 = ceil_div(x1 * area.w, width);
    const int dx2 = ceil_div(x2 * area.w, width);
    const int dy1 = ceil_div(y1 * area.h, height);
    const int dy2 = ceil_div(y2 * area.h, height);
    if (dx2 <= dx1 || dy2 <= dy1) return {0, 0, 0, 0};

    std::vector<int> source_x(static_cast<std::size_t>(dx2 - dx1));
    for (int dx = dx1; dx < dx2; ++dx) source_x[static_cast<std::size_t>(dx - dx1)] = dx * width / area.w;

    if (SDL_MUSTLOCK(target_)) SDL_LockSurface(target_);
    auto* base = static_cast<std::uint8_t*>(target_->pixels);
    const std::size_t row_bytes = static_cast<std::size_t>(dx2 - dx1) * 4;
    int previous_sy = -1;
    std::uint32_t* previous_row = nullptr;
    for (int dy = dy1; dy < dy2; ++dy) {
        const int sy = dy * height / area.h;
        auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(area.y + dy) * target_->pitch) +
                    area.x + dx1;
        if (sy == previous_sy) {
            std::memcpy(row, previous_row, row_bytes);
        } else {
            const std::uint8_t* source = pixels + static_cast<std::ptrdiff_t>(sy) * width;
            for (std::size_t i = 0; i < source_x.size(); ++i) row[i] = palette_[source[source_x[i]] & 15];
        }
        previous_sy = sy;
        previous_row = row;
    }
    if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
    return {area.x + dx1, area.y + dy1, dx2 - dx1, dy2 - dy1};
}

IndexedImage Window::picture(VideoMode mode, const Framebuffer& graphics, const TextScreen& text,
                             std::uint64_t now_ticks) const {
    if (mode == VideoMode::text) {
        const BlinkPhase phase = blink_phase_at(now_ticks);
        return render_text_screen(text, {9, phase.blink_visible, phase.cursor_visible});
    }
    IndexedImage image = render_graphics_screen(graphics);
    if (mode == VideoMode::graphics_350) {
        image.height = 350;
        image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    }
    return image;
}

void Window::present(VideoMode mode, Framebuffer& graphics, TextScreen& text, std::uint64_t now_ticks) {
    if (!attach_surface()) return;
    const bool full = full_redraw_ || shown_mode_ != mode;
    SDL_Rect changed{0, 0, 0, 0};

    if (mode == VideoMode::text) {
        const BlinkPhase phase = blink_phase_at(now_ticks);
        const bool text_changed = text.take_dirty();
        if (full || text_changed || phase != shown_phase_) {
            IndexedImage picture = render_text_screen(text, {9, phase.blink_visible, phase.cursor_visible});
            int x1 = 0, y1 = 0, x2 = picture.width, y2 = picture.height;
            if (!full) {
                // Only the part that differs from what is shown.
                x1 = picture.width;
                y1 = picture.height;
                x2 = 0;
                y2 = 0;
                for (int y = 0; y < picture.height; ++y) {
                    const std::uint8_t* now_row = &picture.pixels[static_cast<std::size_t>(y) * picture.width];
                    const std::uint8_t* old_row = &text_picture_.pixels[static_cast<std::size_t>(y) * picture.width];
                    if (std::memcmp(now_row, old_row, static_cast<std::size_t>(picture.width)) == 0) continue;
                    y1 = std::min(y1, y);
                    y2 = y + 1;
                    int first = 0;
                    while (now_row[first] == old_row[first]) ++first;
                    int last = picture.width - 1;
                    while (now_row[last] == old_row[last]) --last;
                    x1 = std::min(x1, first);
                    x2 = std::max(x2, last + 1);
                }
            }
            text_picture_ = std::move(picture);
            shown_phase_ = phase;
            if (full) SDL_FillRect(target_, nullptr, palette_[0]);
            if (x2 > x1 && y2 > y1) {
                changed =
                    draw_scaled(text_picture_.pixels.data(), text_picture_.width, text_picture_.height, x1, y1, x2, y2);
            }
        }
    } else {
        const int height = mode == VideoMode::graphics ? Framebuffer::height : 350;
        const DirtyRect dirty = graphics.take_dirty();
        if (full) {
            SDL_FillRect(target_, nullptr, palette_[0]);
            changed = draw_scaled(graphics.data(), Framebuffer::width, height, 0, 0, Framebuffer::width, height);
        } else if (!dirty.empty() && dirty.y1 < height) {
            changed = draw_scaled(graphics.data(), Framebuffer::width, height, dirty.x1, dirty.y1, dirty.x2 + 1,
                                  std::min(dirty.y2 + 1, height));
        }
    }

    if (full) {
        if (target_ == shadow_) SDL_BlitSurface(shadow_, nullptr, surface_, nullptr);
        SDL_UpdateWindowSurface(window_);
    } else if (changed.w > 0 && changed.h > 0) {
        if (target_ == shadow_) {
            SDL_Rect to = changed;
            SDL_BlitSurface(shadow_, &changed, surface_, &to);
        }
        SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
    }
    full_redraw_ = false;
    shown_mode_ = mode;
}

}  // namespace sapperon::sdl
