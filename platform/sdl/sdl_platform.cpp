#include "platform/sdl/sdl_platform.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "platform/os/posix_process.hpp"
#include "platform/replay/gif_writer.hpp"
#include "platform/sdl/clock.hpp"
#include "platform/sdl/key_translation.hpp"

namespace sapperon::sdl {

SdlPlatform::SdlPlatform(FileSystem& files, const CommandLine& options, std::string picture_folder)
    : files_(files), pictures_(std::move(picture_folder), '/', system_folder_access()), window_(options.scale) {
    if (options.full_screen) window_.toggle_full_screen();
    const char* no_pause = std::getenv("SAPPERON_NO_PAUSE");
    no_pause_ = no_pause != nullptr && std::string_view(no_pause) == "1";
}

void SdlPlatform::present() {
    const std::uint64_t now = SDL_GetTicks64();
    settle_title(now);
    window_.present(mode(), graphics(), text(), now);
}

std::string SdlPlatform::poll_key() {
    // The title screen is up by now: the pads' start-up no longer delays it.
    gamepads_.start();
    const bool clock_watched = take_clock_read();
    take_pending_events();
    check_closed();
    present();
    if (keys_.empty()) {
        // What the last key made the game say goes out with its picture.
        if (voice_) voice_->flush();
        // While the game watches the clock, just after the next whole second, so that
        // a clock shown in seconds is on time; otherwise nothing changes until a key.
        const std::uint64_t deadline =
            clock_watched ? SDL_GetTicks64() + static_cast<std::uint64_t>(milliseconds_to_next_second()) + 2
                          : no_deadline;
        wait_until(deadline, true);
    }
    return keys_.pop();
}

void SdlPlatform::say(const std::string& phrase, Urgency urgency) {
    if (voice_) voice_->say(phrase, urgency);
}

void SdlPlatform::speak_through(std::unique_ptr<SpeechOutput> output) {
    voice_ = std::make_unique<Voice>(std::move(output));
}

LocalTime SdlPlatform::read_clock() { return local_time_now(); }

void SdlPlatform::beep() { bell_.ring(SDL_GetTicks64()); }

void SdlPlatform::pause(double seconds) {
    take_pending_events();
    check_closed();
    present();
    if (voice_) voice_->flush();
    if (no_pause_ || !(seconds > 0)) return;
    wait_until(SDL_GetTicks64() + static_cast<std::uint64_t>(seconds * 1000.0), false);
}

void SdlPlatform::wait_until(std::uint64_t deadline, bool stop_at_key) {
    for (;;) {
        check_closed();
        if (stop_at_key && !keys_.empty()) return;
        const std::uint64_t now = SDL_GetTicks64();
        bell_.settle(now);
        settle_title(now);
        if (now >= deadline) return;
        present();
        std::uint64_t wake = deadline;
        if (const auto blink = window_.next_change(now)) wake = std::min(wake, *blink);
        if (title_.until()) wake = std::min(wake, std::max(*title_.until(), now + 1));
        if (const auto bell_end = bell_.busy_until()) wake = std::min(wake, std::max(*bell_end, now + 1));
        if (const auto pads = gamepads_.next_wake(now)) wake = std::min(wake, std::max(*pads, now + 1));
        SDL_Event event;
        // With nothing to wake for, the wait has no timeout at all: the process
        // sleeps until the window system has something for it.
        constexpr std::uint64_t longest_timeout = 24ULL * 3600 * 1000;
        const int timeout =
            wake == no_deadline ? -1 : static_cast<int>(std::clamp<std::uint64_t>(wake - now, 1, longest_timeout));
        if (SDL_WaitEventTimeout(&event, timeout) != 0) handle(event);
        take_pending_events();
    }
}

void SdlPlatform::take_pending_events() {
    gamepads_.update(SDL_GetTicks64());
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handle(event);
    for (std::string& key : gamepads_.repeats(SDL_GetTicks64())) queue(std::move(key));
}

void SdlPlatform::queue(std::string key) { (void)keys_.push(std::move(key)); }

void SdlPlatform::check_closed() const {
    // A stop signal wakes the wait (see StopSignalWake).
    if (closed_ || stop_signal() != 0) throw WindowClosed{};
}

void SdlPlatform::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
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
                if (event.key.repeat == 0) window_.toggle_full_screen();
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
            for (std::string& key : gamepads_.handle(event, SDL_GetTicks64())) queue(std::move(key));
            break;
    }
}

void SdlPlatform::save_screenshot() {
    present();
    tell(pictures_.save_screenshot([this](const std::string& path) { return write_png(path, window_.picture()); }));
}

void SdlPlatform::tell(const std::string& message) { window_.set_title(title_.show(message, SDL_GetTicks64())); }

void SdlPlatform::settle_title(std::uint64_t now) {
    if (title_.ends(now)) window_.set_title(title_.resting());
}

void SdlPlatform::show_beside(const std::string& line) {
    if (const auto title = title_.beside(line)) window_.set_title(*title);
}

void SdlPlatform::play_by(RuleSet rules) {
    rules_ = rules;
    title_ = TitleMessage(rules == RuleSet::modern);
    if (rules == RuleSet::modern) window_.set_title(title_.resting());
}

namespace {

bool write_bytes(const std::string& path, const void* bytes, std::size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    file.close();
    return static_cast<bool>(file);
}

}  // namespace

void SdlPlatform::save_last_game() {
    const std::optional<std::string> replay = last_game_replay ? last_game_replay() : std::nullopt;
    if (!replay) return tell("no finished game to save yet");
    if (!pictures_.usable()) return tell("no folder to save the game in");
    std::vector<std::uint8_t> gif;
    if (film_of_replay) {
        auto film = film_of_replay(*replay);
        if (const Film* filmed = std::get_if<Film>(&film)) gif = encode_gif(*filmed, 1);
    }
    const PictureFolder::File replay_file{
        ".replay", [&](const std::string& path) { return write_bytes(path, replay->data(), replay->size()); }};
    const PictureFolder::File gif_file{
        ".gif", [&](const std::string& path) { return write_bytes(path, gif.data(), gif.size()); }};
    // The replay and its GIF under one number; without a GIF the replay alone,
    // under a number whose GIF is free too.
    const PictureFolder::Saved saved =
        gif.empty() ? pictures_.save({replay_file}, {".gif"}) : pictures_.save({replay_file, gif_file});
    if (!saved.stem) {
        if (saved.failed_ending.empty()) return tell("no free name for the game");
        std::fprintf(stderr, "sapperon: cannot write the game's %s file in the picture folder\n",
                     saved.failed_ending.c_str() + 1);
        return tell("the game could not be saved");
    }
    const std::string name = pictures_.file_name(*saved.stem);
    if (gif.empty()) {
        std::fputs("sapperon: the game's GIF could not be made\n", stderr);
        return tell(name + ".replay saved, the GIF not");
    }
    tell(name + ".replay and .gif saved");
}

void SdlPlatform::play_film(const Film& film) {
    Platform::set_mode(VideoMode::graphics);
    const std::uint64_t start = SDL_GetTicks64();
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
        if (!keys_.empty()) return;
        const std::uint64_t now = SDL_GetTicks64();
        do {
            const FilmFrame& frame = film.frames[next++];
            const std::uint8_t* pixel = frame.pixels.data();
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x) screen.plot(frame.x + x, frame.y + y, *pixel++);
        } while (next < film.frames.size() && due(film.frames[next]) <= now && SDL_GetTicks64() < now + slice_ms);
        present();
    }
    while (keys_.empty()) wait_until(SDL_GetTicks64() + 1000, true);
}

}  // namespace sapperon::sdl
