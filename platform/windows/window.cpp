/*
 * Shows the game's picture in a Win32 window by way of a memory bitmap as large as the client
 * area. Drawing scales the changed part of the picture into the bitmap and invalidates the same
 * rectangle of the window; WM_PAINT then copies it to the screen. Windows' messages reach the
 * object through a pointer kept in the window's user data. What the window does not answer itself
 * goes to the handler, and from there to Windows' default.
 */
#include "platform/windows/window.hpp"

#include <algorithm>
#include <cstring>

#include "platform/os/wide_text.hpp"

namespace sapperon::windows {

namespace {

constexpr wchar_t class_name[] = L"SAPPERON";
constexpr int icon_resource = 1;
// Used both to create the window and to work out its outer size; the two must agree, or the client
// area would not get the size asked for.
constexpr DWORD windowed_style = WS_OVERLAPPEDWINDOW;

void register_class(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(icon_resource));
    window_class.hIconSm = window_class.hIcon;
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    window_class.lpszClassName = class_name;
    // A class left registered by an earlier Window of this process is good enough, as it has the
    // same name and procedure.
    if (RegisterClassExW(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw WindowError("cannot register the window class (error " + std::to_string(GetLastError()) + ")");
    }
}

// The size of a window whose client area is width x height.
SIZE outer_size(int width, int height) {
    // The rectangle grows outwards, so its left and top become negative. With a frame of 8 pixels
    // and 31 at the top, 640x480 becomes (-8, -31, 648, 488), which is 656x519.
    RECT rect{0, 0, width, height};
    AdjustWindowRectEx(&rect, windowed_style, FALSE, 0);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

// The handler is called before this constructor returns, because creating and showing the window
// already sends messages. It must cope with an owner that is still being built.
Window::Window(Handler handler, ScaleMode scale_mode) : DesktopWindow(scale_mode), handler_(std::move(handler)) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    register_class(instance, &Window::procedure);

    // As large as the work area allows with the window's frame and title bar.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int work_width = work.right - work.left;
    const int work_height = work.bottom - work.top;
    // An empty client area leaves the frame and title bar alone.
    const SIZE frame = outer_size(0, 0);
    const int frame_width = static_cast<int>(frame.cx);
    const int frame_height = static_cast<int>(frame.cy);
    const WindowSize first = first_window_size(work_width - frame_width, work_height - frame_height, scale_mode);
    const SIZE size = outer_size(first.width, first.height);
    // Centred in the work area: 1920 wide with a window of 1296 leaves 624, so 312 on the left. A
    // window larger than the work area starts at its edge, which keeps the title bar within reach.
    const int x = work.left + std::max(0, (work_width - static_cast<int>(size.cx)) / 2);
    const int y = work.top + std::max(0, (work_height - static_cast<int>(size.cy)) / 2);

    // `this` travels as the creation parameter, which procedure() picks up from WM_NCCREATE.
    window_ = CreateWindowExW(0, class_name, L"SAPPERON", windowed_style, x, y, size.cx, size.cy, nullptr, nullptr,
                              instance, this);
    if (window_ == nullptr) {
        throw WindowError("cannot create the window (error " + std::to_string(GetLastError()) + ")");
    }
    ShowWindow(window_, SW_SHOWNORMAL);
}

Window::~Window() {
    release_bitmap();
    // The window goes with the program, which ends now: destroying it first would
    // only cost time (Wine waits up to two seconds for a window manager to take a
    // destroyed window off the screen).  Messages from here on go to Windows alone.
    if (window_ != nullptr) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

// Static, because Windows calls it without an object. Messages that come before WM_NCCREATE, or
// after the user data is cleared, find no object and get the default treatment.
LRESULT CALLBACK Window::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        // Set here because handle_message() needs the handle while CreateWindowExW has not yet
        // returned it.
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
        case WM_GETMINMAXINFO: {
            // At least the screen's own size, pixel for pixel.
            const SIZE least = outer_size(Framebuffer::width, Framebuffer::height);
            reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = POINT{least.cx, least.cy};
            return 0;
        }
        // Comes before the handler, which may draw in answer to this message and must then draw
        // everything at the new size.
        case WM_SIZE: invalidate(); break;
        // The last message a window gets: its object must not be reached through it any more.
        case WM_NCDESTROY: SetWindowLongPtrW(window_, GWLP_USERDATA, 0); break;
        default: break;
    }
    if (const std::optional<LRESULT> result = handler_(message, wparam, lparam)) return *result;
    return DefWindowProcW(window_, message, wparam, lparam);
}

bool Window::attach_bitmap(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // Partial drawing relies on this: the bitmap, with the picture in it, is kept while the size
    // stays the same.
    if (bitmap_ != nullptr && width == bitmap_width_ && height == bitmap_height_) return true;
    release_bitmap();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    // With 4 bytes a pixel the rows need no padding, so one row is exactly bitmap_width_ elements
    // of pixels_.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ == nullptr) return false;
    bitmap_dc_ = CreateCompatibleDC(nullptr);
    // The bitmap the new DC came with is remembered, since release_bitmap() must put it back.
    old_bitmap_ = SelectObject(bitmap_dc_, bitmap_);
    pixels_ = static_cast<std::uint32_t*>(bits);
    bitmap_width_ = width;
    bitmap_height_ = height;
    invalidate();
    return true;
}

// The order matters: GDI does not delete a bitmap that is still selected into a DC. A null bitmap_
// marks that there is none, so a second call does nothing.
void Window::release_bitmap() {
    if (bitmap_ == nullptr) return;
    SelectObject(bitmap_dc_, old_bitmap_);
    DeleteDC(bitmap_dc_);
    DeleteObject(bitmap_);
    bitmap_ = nullptr;
    bitmap_dc_ = nullptr;
    pixels_ = nullptr;
}

void Window::paint() {
    PAINTSTRUCT paint{};
    // BeginPaint also marks the area as painted; without it Windows would go on sending WM_PAINT.
    const HDC dc = BeginPaint(window_, &paint);
    const RECT& r = paint.rcPaint;
    if (bitmap_ != nullptr) {
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, bitmap_dc_, r.left, r.top, SRCCOPY);
    } else {
        // Before the first picture is attached there is nothing to copy, so the area is black.
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    EndPaint(window_, &paint);
}

void Window::set_title(const std::string& title) { SetWindowTextW(window_, to_wide(title).c_str()); }

bool Window::attach(int& width, int& height) {
    RECT client{};
    GetClientRect(window_, &client);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height. The
    // caller's variables are left alone on failure.
    if (!attach_bitmap(client.right, client.bottom)) return false;
    width = bitmap_width_;
    height = bitmap_height_;
    return true;
}

void Window::draw(const Frame& frame) {
    const bool full = frame.full;
    const PictureView& picture = frame.picture;
    const ScreenArea& area = frame.area;
    const PixelRect rect =
        full ? scaler_.affected({0, 0, picture.width - 1, picture.height - 1}) : scaler_.affected(frame.changed);
    // A change that touches no pixel of the window needs no painting; a full frame goes on, as its
    // border must still be cleared.
    if (!full && rect.empty()) return;

    GdiFlush();  // GDI is done with the bitmap before its pixels change
    // Blackens the border around the picture too, which the scaler does not write.
    if (full) std::memset(pixels_, 0, static_cast<std::size_t>(bitmap_width_) * bitmap_height_ * 4);
    if (!rect.empty()) {
        // The rectangle counts from the picture's corner in the window. With a bitmap 1000 wide,
        // area at (20, 10) and rect at (5, 2), the first pixel is 12 * 1000 + 25 = 12025.
        std::uint32_t* origin =
            pixels_ + static_cast<std::ptrdiff_t>(area.y + rect.y) * bitmap_width_ + area.x + rect.x;
        scaler_.draw(picture.pixels, vga_palette, rect, origin, bitmap_width_);
    }
    if (full) {
        InvalidateRect(window_, nullptr, FALSE);
    } else {
        const RECT shown{area.x + rect.x, area.y + rect.y, area.x + rect.x + rect.width, area.y + rect.y + rect.height};
        InvalidateRect(window_, &shown, FALSE);
    }
    // Has WM_PAINT handled at once, so the pixels are copied before draw() returns.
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
        // Only the frame's bits are exchanged; others, such as the one for visibility, stay.
        SetWindowLongPtrW(window_, GWL_STYLE,
                          (windowed_style_ & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW)) | WS_POPUP);
        SetWindowPos(window_, HWND_TOP, monitor.rcMonitor.left, monitor.rcMonitor.top,
                     monitor.rcMonitor.right - monitor.rcMonitor.left, monitor.rcMonitor.bottom - monitor.rcMonitor.top,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
        // Back to the frame, the place and the size it had.
        SetWindowLongPtrW(window_, GWL_STYLE, windowed_style_);
        SetWindowPlacement(window_, &windowed_placement_);
        // Moves and resizes nothing: SWP_FRAMECHANGED makes Windows apply the restored style to
        // the frame.
        SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    // Changed last, so messages sent during the calls above still see the old state.
    full_screen_ = !full_screen_;
    invalidate();
}

}  // namespace sapperon::windows
