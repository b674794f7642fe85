#include "platform/windows/window.hpp"

#include <algorithm>
#include <cstring>

namespace sapperon::windows {

namespace {

// VGA's vertical refresh in the text modes, and the frames per blink phase.
constexpr std::uint64_t refresh_hz = 70;
constexpr std::uint64_t cursor_frames = 16;
constexpr std::uint64_t blink_frames = 32;

constexpr wchar_t class_name[] = L"SAPPERON";
constexpr int icon_resource = 1;

// The picture's palette in the form a DIB takes it.
struct PaletteBitmapInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[16];
};

PaletteBitmapInfo bitmap_info(const IndexedImage& picture) {
    PaletteBitmapInfo info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = picture.width;
    info.header.biHeight = -picture.height;  // top row first
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = 16;
    for (std::size_t i = 0; i < 16; ++i) {
        const std::uint32_t rgb = vga_palette[i];
        info.colours[i] = RGBQUAD{static_cast<BYTE>(rgb), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb >> 16), 0};
    }
    return info;
}

void register_class(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(icon_resource));
    window_class.hIconSm = window_class.hIcon;
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    window_class.lpszClassName = class_name;
    if (RegisterClassExW(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw WindowError("cannot register the window class (error " + std::to_string(GetLastError()) + ")");
    }
}

}  // namespace

BlinkPhase blink_phase_at(std::uint64_t milliseconds) {
    const std::uint64_t frame = milliseconds * refresh_hz / 1000;
    return {(frame / cursor_frames) % 2 == 0, (frame / blink_frames) % 2 == 0};
}

std::uint64_t next_blink_toggle(std::uint64_t milliseconds) {
    // Every blink toggle falls on a cursor toggle, so the cursor's period decides.
    const std::uint64_t frame = milliseconds * refresh_hz / 1000;
    const std::uint64_t next_frame = (frame / cursor_frames + 1) * cursor_frames;
    return (next_frame * 1000 + refresh_hz - 1) / refresh_hz;
}

PictureArea picture_area(int client_width, int client_height) {
    PictureArea area;
    const int factor = std::min(client_width / Framebuffer::width, client_height / Framebuffer::height);
    if (factor >= 1) {
        area.width = Framebuffer::width * factor;
        area.height = Framebuffer::height * factor;
    } else {
        // A window smaller than the screen: the largest 4:3 picture that fits.
        area.width = std::max(0, std::min(client_width, client_height * 4 / 3));
        area.height = area.width * 3 / 4;
    }
    area.x = (client_width - area.width) / 2;
    area.y = (client_height - area.height) / 2;
    return area;
}

Window::Window(Handler handler) : handler_(std::move(handler)) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    register_class(instance, &Window::procedure);

    // Twice the size where the desktop has room for it.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int work_width = work.right - work.left;
    const int work_height = work.bottom - work.top;
    const DWORD style = WS_OVERLAPPEDWINDOW;
    const auto outer = [&](int scale) {
        RECT rect{0, 0, Framebuffer::width * scale, Framebuffer::height * scale};
        AdjustWindowRectEx(&rect, style, FALSE, 0);
        return rect;
    };
    RECT rect = outer(2);
    if (rect.right - rect.left > work_width || rect.bottom - rect.top > work_height) rect = outer(1);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int x = work.left + std::max(0, (work_width - width) / 2);
    const int y = work.top + std::max(0, (work_height - height) / 2);

    window_ = CreateWindowExW(0, class_name, L"SAPPERON", style, x, y, width, height, nullptr, nullptr, instance, this);
    if (window_ == nullptr) {
        throw WindowError("cannot create the window (error " + std::to_string(GetLastError()) + ")");
    }
    picture_.width = Framebuffer::width;
    picture_.height = Framebuffer::height;
    picture_.pixels.assign(static_cast<std::size_t>(picture_.width) * picture_.height, 0);
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
}

Window::~Window() {
    // The window goes with the program, which ends now: destroying it first would
    // only cost time (Wine waits up to two seconds for a window manager to take a
    // destroyed window off the screen).  Messages from here on go to Windows alone.
    if (window_ != nullptr) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

LRESULT CALLBACK Window::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        static_cast<Window*>(create->lpCreateParams)->window_ = window;
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    return self->handle_message(message, wparam, lparam);
}

LRESULT Window::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: paint(); return 0;
        case WM_ERASEBKGND: return 1;  // the paint covers every pixel
        case WM_NCDESTROY: SetWindowLongPtrW(window_, GWLP_USERDATA, 0); break;
        default: break;
    }
    if (const std::optional<LRESULT> result = handler_(message, wparam, lparam)) return *result;
    return DefWindowProcW(window_, message, wparam, lparam);
}

void Window::paint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window_, &paint);
    RECT client{};
    GetClientRect(window_, &client);
    const PictureArea area = picture_area(client.right, client.bottom);
    // The black around the picture.
    const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const RECT borders[] = {
        {0, 0, client.right, area.y},
        {0, area.y + area.height, client.right, client.bottom},
        {0, area.y, area.x, area.y + area.height},
        {area.x + area.width, area.y, client.right, area.y + area.height},
    };
    for (const RECT& border : borders) {
        if (border.right > border.left && border.bottom > border.top) FillRect(dc, &border, black);
    }
    if (area.width > 0 && area.height > 0) {
        const PaletteBitmapInfo info = bitmap_info(picture_);
        // Each window pixel takes the colour of one picture pixel: no blur.
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, area.x, area.y, area.width, area.height, 0, 0, picture_.width, picture_.height,
                      picture_.pixels.data(), reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
    }
    EndPaint(window_, &paint);
}

void Window::invalidate_picture(int x1, int y1, int x2, int y2) {
    RECT client{};
    GetClientRect(window_, &client);
    const PictureArea area = picture_area(client.right, client.bottom);
    if (area.width <= 0 || area.height <= 0) return;
    // One window pixel more on each side covers the rounding of the scale.
    const RECT rect{
        area.x + x1 * area.width / picture_.width - 1,
        area.y + y1 * area.height / picture_.height - 1,
        area.x + (x2 * area.width + picture_.width - 1) / picture_.width + 1,
        area.y + (y2 * area.height + picture_.height - 1) / picture_.height + 1,
    };
    InvalidateRect(window_, &rect, FALSE);
}

void Window::present(VideoMode mode, Framebuffer& graphics, TextScreen& text, std::uint64_t now_ms) {
    const bool new_mode = shown_mode_ != mode;
    shown_mode_ = mode;
    if (mode == VideoMode::text) {
        const BlinkPhase phase = blink_phase_at(now_ms);
        const bool text_changed = text.take_dirty();
        if (new_mode || text_changed || phase != shown_phase_) {
            IndexedImage now = render_text_screen(text, {9, phase.blink_visible, phase.cursor_visible});
            shown_phase_ = phase;
            if (new_mode) {
                picture_ = std::move(now);
                InvalidateRect(window_, nullptr, FALSE);
            } else {
                // Only the rows that differ from what is shown.
                int y1 = now.height;
                int y2 = 0;
                for (int y = 0; y < now.height; ++y) {
                    const std::size_t at = static_cast<std::size_t>(y) * now.width;
                    if (std::memcmp(&now.pixels[at], &picture_.pixels[at], static_cast<std::size_t>(now.width)) != 0) {
                        y1 = std::min(y1, y);
                        y2 = y + 1;
                    }
                }
                picture_ = std::move(now);
                if (y2 > y1) invalidate_picture(0, y1, picture_.width, y2);
            }
        }
    } else {
        const int height = mode == VideoMode::graphics ? Framebuffer::height : 350;
        const DirtyRect dirty = graphics.take_dirty();
        if (new_mode) {
            picture_.width = Framebuffer::width;
            picture_.height = height;
            picture_.pixels.assign(graphics.data(),
                                   graphics.data() + static_cast<std::size_t>(Framebuffer::width) * height);
            InvalidateRect(window_, nullptr, FALSE);
        } else if (!dirty.empty() && dirty.y1 < height) {
            const int y2 = std::min(dirty.y2 + 1, height);
            const std::size_t from = static_cast<std::size_t>(dirty.y1) * Framebuffer::width;
            const std::size_t to = static_cast<std::size_t>(y2) * Framebuffer::width;
            std::copy(graphics.data() + from, graphics.data() + to,
                      picture_.pixels.begin() + static_cast<std::ptrdiff_t>(from));
            invalidate_picture(dirty.x1, dirty.y1, dirty.x2 + 1, y2);
        }
    }
    UpdateWindow(window_);
}

void Window::toggle_full_screen() {
    if (!full_screen_) {
        // A window without a frame that covers its monitor.
        windowed_style_ = GetWindowLongPtrW(window_, GWL_STYLE);
        windowed_placement_.length = sizeof windowed_placement_;
        GetWindowPlacement(window_, &windowed_placement_);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
        SetWindowLongPtrW(window_, GWL_STYLE,
                          (windowed_style_ & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW)) | WS_POPUP);
        SetWindowPos(window_, HWND_TOP, monitor.rcMonitor.left, monitor.rcMonitor.top,
                     monitor.rcMonitor.right - monitor.rcMonitor.left, monitor.rcMonitor.bottom - monitor.rcMonitor.top,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
        // Back to the frame, the place and the size it had.
        SetWindowLongPtrW(window_, GWL_STYLE, windowed_style_);
        SetWindowPlacement(window_, &windowed_placement_);
        SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    full_screen_ = !full_screen_;
    InvalidateRect(window_, nullptr, FALSE);
}

}  // namespace sapperon::windows
