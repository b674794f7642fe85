#pragma once
// The Windows backend: the game in a window, with the real keyboard, clock, bell
// and files.
//
// Waiting, the pause, closing the window: as every desktop game
// (platform/desktop/desktop_platform.hpp), on GetTickCount64 and
// MsgWaitForMultipleObjects.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/desktop/desktop_platform.hpp"
#include "platform/pc/scaling.hpp"
#include "platform/windows/bell.hpp"
#include "platform/windows/window.hpp"

namespace sapperon::windows {

class WindowsPlatform : public DesktopPlatform {
public:
    // picture_folder: where Ctrl+F5 saves its pictures (UTF-8); empty for none.
    WindowsPlatform(FileSystem& files, bool full_screen, ScaleMode scale_mode,
                    std::string picture_folder);  // throws WindowError

    void set_mode(VideoMode mode) override;
    LocalTime read_clock() override;
    void beep() override { bell_.ring(); }

private:
    std::uint64_t ticks() override { return GetTickCount64(); }
    int milliseconds_to_next_second() override;
    void wait_for_events(std::optional<std::uint64_t> timeout_ms) override;
    void take_pending_events() override;
    DesktopWindow& window() override { return window_; }
    std::optional<LRESULT> handle(UINT message, WPARAM wparam, LPARAM lparam);

    Window window_;
    Bell bell_;
    wchar_t high_surrogate_ = 0;
    bool ready_ = false;  // the constructor is done: window messages may draw
};

}  // namespace sapperon::windows
