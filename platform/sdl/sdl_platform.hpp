#pragma once
// The desktop backend: the game in a window, with the real keyboard, clock, bell
// and files.
//
// Waiting, the pause, closing the window: as every desktop game
// (platform/desktop/desktop_platform.hpp), on SDL's clock and event wait.
//
// A new display mode shows with its first picture, at the next poll, pause or
// show_screen (the title screen shows before the disk check):
// an empty screen is never drawn into the window on its own, so the window stays
// unpainted until the title screen is ready.
//
// Gamepads give the same keys as the keyboard (platform/sdl/gamepads.hpp).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/desktop/command_line.hpp"
#include "platform/desktop/desktop_platform.hpp"
#include "platform/replay/film.hpp"
#include "platform/sdl/bell.hpp"
#include "platform/sdl/gamepads.hpp"
#include "platform/sdl/window.hpp"

namespace sapperon::sdl {

class SdlPlatform : public DesktopPlatform {
public:
    // picture_folder: where Ctrl+F5 saves its screenshots; empty when there is no
    // such folder (they then fail with a message).
    SdlPlatform(FileSystem& files, const CommandLine& options,
                const std::string& picture_folder);  // throws WindowError

    std::string poll_key() override;
    LocalTime read_clock() override;
    void beep() override;
    void show_screen() override { present(); }

    // Plays a film in the window at its own pace, then shows its last picture
    // until a key; any key stops it sooner.
    void play_film(const Film& film);

protected:
    // SDL's clock and wait: a test may stand in its own.
    std::uint64_t ticks() override { return SDL_GetTicks64(); }
    int milliseconds_to_next_second() override;
    void wait_for_events(std::optional<std::uint64_t> timeout_ms) override;
    void take_pending_events() override;

private:
    DesktopWindow& window() override { return window_; }
    std::optional<std::uint64_t> next_wake(std::uint64_t now) override;
    void settle(std::uint64_t now) override { bell_.settle(now); }
    [[nodiscard]] bool stop_requested() const override;
    void handle(const SDL_Event& event);

    Window window_;
    Bell bell_;
    Gamepads gamepads_;
};

}  // namespace sapperon::sdl
