/*
 * Plugs SDL's window, bell, keyboard and gamepads into the hooks that DesktopPlatform declares.
 * Events reach handle() either from the blocking wait or from the drain of the queue; there they
 * become queued key strings, window actions or a close. Gamepads are the exception to pure event
 * flow: they must be updated before the drain and asked for repeats after it, and next_wake()
 * bounds the sleep so that this happens in time. Film playback runs on the same clock, wait and
 * key queue, so a key from keyboard or pad stops it.
 */
#include "platform/sdl/sdl_platform.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/os/posix_process.hpp"
#include "platform/sdl/clock.hpp"
#include "platform/sdl/key_translation.hpp"

namespace sapperon::sdl {

namespace {

// An unset HOME becomes an empty string, since a std::string must not be built from a null
// pointer.
std::string home_folder() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "";
}

}  // namespace

SdlPlatform::SdlPlatform(FileSystem& files, const CommandLine& options, const std::string& picture_folder)
    : DesktopPlatform(
          files, PictureFolder(picture_folder, '/', system_folder_access(), shown_path(picture_folder, home_folder()))),
      window_(options.scale) {
    if (options.full_screen) window_.toggle_full_screen();
}

// Runs at each poll, but Gamepads::start() returns at once after it has succeeded; after a failure
// the next poll tries again.
std::string SdlPlatform::poll_key() {
    // The title screen is up by now: the pads' start-up no longer delays it.
    gamepads_.start();
    return DesktopPlatform::poll_key();
}

LocalTime SdlPlatform::read_clock() { return local_time_now(); }

void SdlPlatform::beep() { bell_.ring(ticks()); }

int SdlPlatform::milliseconds_to_next_second() { return sdl::milliseconds_to_next_second(); }

void SdlPlatform::wait_for_events(std::optional<std::uint64_t> timeout_ms) {
    SDL_Event event;
    // Without a timeout, -1 makes SDL wait until an event comes. At most one event is handled
    // here; others stay queued for take_pending_events().
    if (SDL_WaitEventTimeout(&event, timeout_ms ? static_cast<int>(*timeout_ms) : -1) != 0) handle(event);
}

void SdlPlatform::take_pending_events() {
    // Reading the pads puts their events in SDL's queue, so it comes before the loop that empties
    // it.
    gamepads_.update(ticks());
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handle(event);
    // Asked for last, when the releases in this batch have already reached the pads' key state.
    for (std::string& key : gamepads_.repeats(ticks())) queue(std::move(key));
}

std::optional<std::uint64_t> SdlPlatform::next_wake(std::uint64_t now) {
    const std::optional<std::uint64_t> bell = bell_.busy_until();
    const std::optional<std::uint64_t> pads = gamepads_.next_wake(now);
    if (bell && pads) return std::min(*bell, *pads);
    return bell ? bell : pads;
}

bool SdlPlatform::stop_requested() const {
    // A stop signal wakes the wait (see StopSignalWake).
    return stop_signal() != 0;
}

void SdlPlatform::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: close(); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: close(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: window_.invalidate(); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN: {
            const KeyDownResult result = translate_key_down(event.key.keysym.sym, event.key.keysym.mod);
            if (result.action == WindowAction::toggle_full_screen) {
                // A held Alt+Enter sends repeated key-downs, which would flip the window back and
                // forth; only the first counts.
                if (event.key.repeat == 0) toggle_full_screen();
            } else if (result.action == WindowAction::screenshot) {
                if (event.key.repeat == 0) save_screenshot();
            } else if (result.action == WindowAction::save_game) {
                if (event.key.repeat == 0) save_last_game();
            } else if (!result.key.empty()) {
                queue(result.key);
            }
            break;
        }
        case SDL_TEXTINPUT:
            for (std::string& key : translate_text(event.text.text)) queue(std::move(key));
            break;
        default:
            // The device watcher's event type is registered at run time and cannot be a case
            // label, so it arrives here with the pad events.
            for (std::string& key : gamepads_.handle(event, ticks())) queue(std::move(key));
            break;
    }
}

void SdlPlatform::play_film(const Film& film) {
    Platform::set_mode(VideoMode::graphics);
    const std::uint64_t start = ticks();
    Framebuffer& screen = graphics();
    const auto due = [&](const FilmFrame& frame) { return start + static_cast<std::uint64_t>(frame.time); };
    // Frames whose moment has come are drawn together and shown once, a slice of
    // time at most, with the keyboard read between slices: a film far behind its
    // times (thousands of changes in one moment) still stops at once at a key.
    constexpr std::uint64_t slice_ms = 20;
    for (std::size_t next = 0; next < film.frames.size();) {
        wait_until(due(film.frames[next]), true);
        take_pending_events();
        check_closed();
        if (keys_waiting()) return;
        const std::uint64_t now = ticks();
        // The first frame is drawn without a test, so each pass advances even when late. With
        // frames due at 0, 5, 12 and 40 ms and now at 15, the first three are drawn and shown
        // once, and the fourth waits for the next pass.
        do {
            const FilmFrame& frame = film.frames[next++];
            // Pixels are read row by row, so the frame must hold at least width times height of
            // them.
            const std::uint8_t* pixel = frame.pixels.data();
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x) screen.plot(frame.x + x, frame.y + y, *pixel++);
        } while (next < film.frames.size() && due(film.frames[next]) <= now && ticks() < now + slice_ms);
        present();
    }
    while (!keys_waiting()) wait_until(ticks() + 1000, true);
}

}  // namespace sapperon::sdl
