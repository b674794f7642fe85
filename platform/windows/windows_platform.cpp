#include "platform/windows/windows_platform.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/os/wide_text.hpp"
#include "platform/windows/clock.hpp"
#include "platform/windows/key_translation.hpp"

namespace sapperon::windows {

WindowsPlatform::WindowsPlatform(FileSystem& files, bool full_screen, ScaleMode scale_mode, std::string picture_folder)
    : files_(files),
      pictures_(std::move(picture_folder), '\\', system_folder_access()),
      window_([this](UINT message, WPARAM wparam, LPARAM lparam) { return handle(message, wparam, lparam); },
              scale_mode) {
    if (full_screen) window_.toggle_full_screen();
    const char* no_pause = std::getenv("SAPPERON_NO_PAUSE");
    no_pause_ = no_pause != nullptr && std::string_view(no_pause) == "1";
    ready_ = true;
}

void WindowsPlatform::set_mode(VideoMode mode) {
    Platform::set_mode(mode);
    // The monitor shows the new mode's empty screen at once.
    present();
}

void WindowsPlatform::present() {
    const std::uint64_t now = GetTickCount64();
    settle_title(now);
    window_.present(mode(), graphics(), text(), now);
}

std::string WindowsPlatform::poll_key() {
    const bool clock_watched = take_clock_read();
    take_pending_messages();
    check_closed();
    present();
    if (keys_.empty()) {
        // While the game watches the clock, just after the next whole second, so that
        // a clock shown in seconds is on time; otherwise nothing changes until a key.
        const std::uint64_t deadline =
            clock_watched ? GetTickCount64() + static_cast<std::uint64_t>(milliseconds_to_next_second()) + 2
                          : no_deadline;
        wait_until(deadline, true);
    }
    return keys_.pop();
}

LocalTime WindowsPlatform::read_clock() { return local_time_now(); }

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
        settle_title(now);
        if (now >= deadline) return;
        present();
        std::uint64_t wake = deadline;
        if (const auto blink = window_.next_change(now)) wake = std::min(wake, *blink);
        if (title_.until()) wake = std::min(wake, std::max(*title_.until(), now + 1));
        // With nothing to wake for, the wait has no timeout at all.
        constexpr std::uint64_t longest_timeout = 24ULL * 3600 * 1000;
        const DWORD timeout = wake == no_deadline
                                  ? INFINITE
                                  : static_cast<DWORD>(std::clamp<std::uint64_t>(wake - now, 1, longest_timeout));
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

void WindowsPlatform::queue(std::string key) { (void)keys_.push(std::move(key)); }

std::optional<LRESULT> WindowsPlatform::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CLOSE: closed_ = true; return 0;
        case WM_SIZE:
            // Drawn at once, also while Windows drags the window's edge in a loop of its own.
            if (ready_) present();
            return std::nullopt;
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
    tell(pictures_.save_screenshot([this](const std::string& path) { return write_png(path, window_.picture()); }));
}

void WindowsPlatform::tell(const std::string& message) { window_.set_title(title_.show(message, GetTickCount64())); }

void WindowsPlatform::settle_title(std::uint64_t now) {
    if (title_.ends(now)) window_.set_title(title_.resting());
}

void WindowsPlatform::show_beside(const std::string& line) {
    if (const auto title = title_.beside(line)) window_.set_title(*title);
}

void WindowsPlatform::play_by(RuleSet rules) {
    rules_ = rules;
    title_ = TitleMessage(rules == RuleSet::modern);
    if (rules == RuleSet::modern) window_.set_title(title_.resting());
}

}  // namespace sapperon::windows
