/*
 * Connects the game's platform to Windows: it waits for messages, dispatches them and turns them
 * into queued keys, window actions and redraws. Dispatched messages pass through Window, which
 * calls handle() for those it does not answer itself; an empty result from there leaves the
 * message to Windows.
 */
#include "platform/windows/windows_platform.hpp"

#include "platform/os/wide_text.hpp"
#include "platform/windows/clock.hpp"
#include "platform/windows/key_translation.hpp"

namespace sapperon::windows {

// Creating the window and switching it to full screen already send WM_SIZE to handle(). Until
// ready_ is set such a message draws nothing, as the platform is not yet complete.
WindowsPlatform::WindowsPlatform(FileSystem& files, bool full_screen, ScaleMode scale_mode, std::string picture_folder)
    : DesktopPlatform(files, PictureFolder(std::move(picture_folder), '\\', system_folder_access())),
      window_([this](UINT message, WPARAM wparam, LPARAM lparam) { return handle(message, wparam, lparam); },
              scale_mode) {
    if (full_screen) window_.toggle_full_screen();
    ready_ = true;
}

void WindowsPlatform::set_mode(VideoMode mode) {
    Platform::set_mode(mode);
    // The monitor shows the new mode's empty screen at once.
    present();
}

LocalTime WindowsPlatform::read_clock() { return local_time_now(); }

// The qualifier picks the free function of clock.hpp; the bare name would be this method calling
// itself.
int WindowsPlatform::milliseconds_to_next_second() { return windows::milliseconds_to_next_second(); }

void WindowsPlatform::wait_for_events(std::optional<std::uint64_t> timeout_ms) {
    // With no handles to wait for, this returns on new input or after the time given. It removes
    // nothing from the queue and may not wake for messages seen before, so take_pending_events()
    // should empty the queue between waits.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, timeout_ms ? static_cast<DWORD>(*timeout_ms) : INFINITE, QS_ALLINPUT);
}

void WindowsPlatform::take_pending_events() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
        if (message.message == WM_QUIT) {
            close();
            continue;
        }
        // Posts the WM_CHAR that belongs to a key press, which this same loop then fetches.
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::optional<LRESULT> WindowsPlatform::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        // Answering 0 keeps Windows' default from destroying the window.
        case WM_CLOSE: close(); return 0;
        case WM_SIZE:
            // Drawn at once, also while Windows drags the window's edge in a loop of its own.
            if (ready_) present();
            return std::nullopt;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            // Bit 29 tells that Alt is held, bit 30 that the key was already down. The message
            // alone does not tell about Alt, because F10 arrives as WM_SYSKEYDOWN without it.
            const bool alt = (lparam & (1 << 29)) != 0;
            const bool repeat = (lparam & (1 << 30)) != 0;
            const Modifiers modifiers{alt, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0};
            const KeyDownResult result = translate_key_down(static_cast<unsigned>(wparam), modifiers);
            if (result.action == WindowAction::toggle_full_screen) {
                // A held key does not switch back and forth, but its repeats are still swallowed.
                if (!repeat) toggle_full_screen();
                return 0;
            }
            if (result.action == WindowAction::screenshot) {
                if (!repeat) save_screenshot();
                return 0;
            }
            if (result.action == WindowAction::save_game) {
                if (!repeat) save_last_game();
                return 0;
            }
            // With Alt held every other key is Windows' own (Alt+F4, Alt+Space).
            if (alt) return std::nullopt;
            // Empty for keys that type a character; those reach the queue through WM_CHAR.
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
                // Characters beyond U+FFFF arrive as two messages, so the first half waits here
                // for the second.
                high_surrogate_ = unit;
                return 0;
            }
            char32_t character = unit;
            if (unit >= 0xDC00 && unit < 0xE000) {
                // A second half without a first is dropped.
                if (high_surrogate_ == 0) return 0;
                // For D83D and DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                character = 0x10000 + ((static_cast<char32_t>(high_surrogate_) - 0xD800) << 10) + (unit - 0xDC00);
            }
            // Cleared after every whole character, so a first half left alone cannot join a later
            // one.
            high_surrogate_ = 0;
            std::string key = translate_character(character);
            // Control characters give an empty key here, so Enter or Ctrl with a letter, queued at
            // WM_KEYDOWN, does not count twice.
            if (!key.empty()) queue(std::move(key));
            return 0;
        }
        default: return std::nullopt;
    }
}

}  // namespace sapperon::windows
