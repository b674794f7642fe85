#include "platform/windows/windows_platform.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/wide_text.hpp"
#include "platform/windows/clock.hpp"
#include "platform/windows/key_translation.hpp"

namespace sapperon::windows {

WindowsPlatform::WindowsPlatform(FileSystem& files, bool full_screen, std::string picture_folder)
    : files_(files),
      picture_folder_(std::move(picture_folder)),
      window_([this](UINT message, WPARAM wparam, LPARAM lparam) { return handle(message, wparam, lparam); }) {
    if (full_screen) window_.toggle_full_screen();
    const char* no_pause = std::getenv("SAPPERON_NO_PAUSE");
    no_pause_ = no_pause != nullptr && std::string_view(no_pause) == "1";
}

void WindowsPlatform::set_mode(VideoMode mode) {
    Platform::set_mode(mode);
    // The monitor shows the new mode's empty screen at once.
    present();
}

void WindowsPlatform::present() { window_.present(mode(), graphics(), text(), GetTickCount64()); }

std::string WindowsPlatform::poll_key() {
    take_pending_messages();
    check_closed();
    present();
    if (keys_.empty()) {
        // Just after the next whole second, so that a clock shown in seconds is on time.
        const std::uint64_t deadline = GetTickCount64() + static_cast<std::uint64_t>(milliseconds_to_next_second()) + 2;
        wait_until(deadline, true);
    }
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

LocalTime WindowsPlatform::local_time() { return local_time_now(); }

void WindowsPlatform::pause(double seconds) {
    take_pending_messages();
    check_closed();
    present();
    if (no_pause_ || !(seconds > 0)) return;
    wait_until(GetTickCount64() + static_cast<std::uint64_t>(seconds * 1000.0), false);
}

void WindowsPlatform::wait_until(std::uint64_t deadline, bool stop_at_key) {
    for (;;) {
        check_closed();
        if (stop_at_key && !keys_.empty()) return;
        const std::uint64_t now = GetTickCount64();
        if (now >= deadline) return;
        present();
        std::uint64_t wake = deadline;
        if (mode() == VideoMode::text) wake = std::min(wake, next_blink_toggle(now));
        const auto timeout = static_cast<DWORD>(std::max<std::uint64_t>(wake - now, 1));
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeout, QS_ALLINPUT);
        take_pending_messages();
    }
}

void WindowsPlatform::take_pending_messages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
        if (message.message == WM_QUIT) {
            closed_ = true;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void WindowsPlatform::check_closed() const {
    if (closed_) throw WindowClosed{};
}

void WindowsPlatform::queue(std::string key) {
    if (keys_.size() < key_buffer_size) keys_.push_back(std::move(key));
}

std::optional<LRESULT> WindowsPlatform::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CLOSE: closed_ = true; return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            const bool alt = (lparam & (1 << 29)) != 0;
            const bool repeat = (lparam & (1 << 30)) != 0;
            const Modifiers modifiers{alt, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0};
            const KeyDownResult result = translate_key_down(static_cast<unsigned>(wparam), modifiers);
            if (result.action == WindowAction::toggle_full_screen) {
                if (!repeat) window_.toggle_full_screen();
                return 0;
            }
            if (result.action == WindowAction::screenshot) {
                if (!repeat) save_screenshot();
                return 0;
            }
            // With Alt held every other key is Windows' own (Alt+F4, Alt+Space).
            if (alt) return std::nullopt;
            if (!result.key.empty()) queue(result.key);
            return 0;
        }
        case WM_SYSCHAR:
            // Alt+Enter is the window's; anything else with Alt goes to Windows.
            if (wparam == '\r') return 0;
            return std::nullopt;
        case WM_CHAR: {
            const auto unit = static_cast<wchar_t>(wparam);
            if (unit >= 0xD800 && unit < 0xDC00) {
                high_surrogate_ = unit;
                return 0;
            }
            char32_t character = unit;
            if (unit >= 0xDC00 && unit < 0xE000) {
                if (high_surrogate_ == 0) return 0;
                character = 0x10000 + ((static_cast<char32_t>(high_surrogate_) - 0xD800) << 10) + (unit - 0xDC00);
            }
            high_surrogate_ = 0;
            std::string key = translate_character(character);
            if (!key.empty()) queue(std::move(key));
            return 0;
        }
        default: return std::nullopt;
    }
}

void WindowsPlatform::save_screenshot() {
    present();
    if (picture_folder_.empty()) {
        std::fprintf(stderr, "sapperon: no folder to save a screenshot in\n");
        return;
    }
    for (int n = 1; n <= 999; ++n) {
        char file_name[32];
        std::snprintf(file_name, sizeof file_name, "sapperon-%03d.png", n);
        const std::string name = picture_folder_ + "\\" + file_name;
        const std::wstring wide = to_wide(name);
        if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        // Written beside its name first, so that the picture never shows half written.
        const std::string part = name + ".part";
        const std::wstring wide_part = to_wide(part);
        if (!write_png(part, window_.picture()) || MoveFileExW(wide_part.c_str(), wide.c_str(), 0) == 0) {
            DeleteFileW(wide_part.c_str());
            std::fprintf(stderr, "sapperon: cannot write %s\n", name.c_str());
        }
        return;
    }
    std::fprintf(stderr, "sapperon: no free name for a screenshot\n");
}

}  // namespace sapperon::windows
