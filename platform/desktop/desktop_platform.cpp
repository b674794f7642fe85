/*
 * Drives the game between key presses: it shows the picture, sleeps until something is due, and
 * handles saving, speech and the window title. poll_key and pause both take pending events, check
 * for closing and present before they sleep in wait_until, which repeats those steps after each
 * wake. Events fill keys_ through queue, and poll_key takes from it. Title text goes through
 * title_, whose message time also counts among the wake times, so a message disappears without any
 * key.
 */
#include "platform/desktop/desktop_platform.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "platform/os/outside_text.hpp"
#include "platform/pc/png_file.hpp"

namespace sapperon {

// A new message replaces the running one and restarts its time: shown at 10000, it ends at 13000.
std::string TitleMessage::show(const std::string& message, std::uint64_t now_ms) {
    until_ = now_ms + shown_ms;
    return own_ + " - " + message;
}

// The line is stored even while a message is up, so resting() includes it once the message ends.
std::optional<std::string> TitleMessage::beside(const std::string& line) {
    beside_ = line;
    if (until_) return std::nullopt;
    return resting();
}

// Clearing until_ makes this true once per message, so settle_title resets the title once and
// wait_until stops waking for it.
bool TitleMessage::ends(std::uint64_t now_ms) {
    if (!until_ || now_ms < *until_) return false;
    until_.reset();
    return true;
}

DesktopPlatform::DesktopPlatform(FileSystem& files, PictureFolder pictures)
    : files_(files), pictures_(std::move(pictures)) {
    const char* no_pause = std::getenv("SAPPERON_NO_PAUSE");
    // The null test must come first, since a string_view cannot be built from a null pointer.
    no_pause_ = no_pause != nullptr && std::string_view(no_pause) == "1";
}

void DesktopPlatform::present() {
    const std::uint64_t now = ticks();
    settle_title(now);
    window().present(mode(), graphics(), text(), now);
}

std::string DesktopPlatform::poll_key() {
    const bool clock_watched = take_clock_read();
    take_pending_events();
    check_closed();
    present();
    // With 400 ms left in the second the deadline is 402 ms away. It can pass without a key, and
    // keys_ is then still empty at the pop below.
    if (keys_.empty()) {
        // What the last key made the game say goes out with its picture.
        if (voice_) voice_->flush();
        // While the game watches the clock, just after the next whole second, so that
        // a clock shown in seconds is on time; otherwise nothing changes until a key.
        const std::uint64_t deadline =
            clock_watched ? ticks() + static_cast<std::uint64_t>(milliseconds_to_next_second()) + 2 : no_deadline;
        wait_until(deadline, true);
    }
    return keys_.pop();
}

void DesktopPlatform::pause(double seconds) {
    take_pending_events();
    check_closed();
    present();
    if (voice_) voice_->flush();
    // Written as a negated comparison so that NaN returns here too, before the conversion to an
    // integer.
    if (no_pause_ || !(seconds > 0)) return;
    wait_until(ticks() + static_cast<std::uint64_t>(seconds * 1000.0), false);
}

void DesktopPlatform::say(const std::string& phrase, Urgency urgency) {
    if (voice_) voice_->say(phrase, urgency);
}

// Until this is called voice_ is null, speaks() is false and say() drops its phrases.
void DesktopPlatform::speak_through(std::unique_ptr<SpeechOutput> output) {
    voice_ = std::make_unique<Voice>(std::move(output));
}

// Closing is checked before the key and the deadline, so it throws even when the wait would
// otherwise be over.
void DesktopPlatform::wait_until(std::uint64_t deadline, bool stop_at_key) {
    for (;;) {
        check_closed();
        if (stop_at_key && !keys_.empty()) return;
        const std::uint64_t now = ticks();
        settle(now);
        settle_title(now);
        if (now >= deadline) return;
        present();
        std::uint64_t wake = deadline;
        // A time already past counts as now + 1, which keeps the unsigned wake - now from wrapping
        // round.
        if (const auto blink = window().next_change(now)) wake = std::min(wake, std::max(*blink, now + 1));
        if (const auto backend = next_wake(now)) wake = std::min(wake, std::max(*backend, now + 1));
        if (title_.until()) wake = std::min(wake, std::max(*title_.until(), now + 1));
        // With nothing to wake for, the wait has no timeout at all: the process
        // sleeps until the window system has something for it.
        constexpr std::uint64_t longest_timeout = 24ULL * 3600 * 1000;
        if (wake == no_deadline) {
            wait_for_events(std::nullopt);
        } else {
            // A wait longer than a day is cut to a day; the loop then works out the rest again.
            wait_for_events(std::clamp<std::uint64_t>(wake - now, 1, longest_timeout));
        }
        take_pending_events();
    }
}

void DesktopPlatform::check_closed() const {
    if (closed_ || stop_requested()) throw WindowClosed{};
}

void DesktopPlatform::save_screenshot() {
    present();
    tell_saved(
        pictures_.save_screenshot([this](const std::string& path) { return write_png(path, window().picture()); }));
}

namespace {

bool write_bytes(const std::string& path, const void* bytes, std::size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    // Closing before the test lets a failed final flush count as a failed write.
    file.close();
    return static_cast<bool>(file);
}

}  // namespace

void DesktopPlatform::save_last_game() {
    const std::optional<std::string> replay = last_game_replay ? last_game_replay() : std::nullopt;
    if (!replay) return tell_saved("no finished game to save yet");
    if (!pictures_.usable()) return tell_saved("no folder to save the game in");
    const std::vector<std::uint8_t> gif = gif_of_replay ? gif_of_replay(*replay) : std::vector<std::uint8_t>{};
    // Both lambdas hold references to replay and gif, which must outlive the save call below.
    const PictureFolder::File replay_file{
        ".replay", [&](const std::string& path) { return write_bytes(path, replay->data(), replay->size()); }};
    const PictureFolder::File gif_file{
        ".gif", [&](const std::string& path) { return write_bytes(path, gif.data(), gif.size()); }};
    // The replay and its GIF under one number; without a GIF the replay alone,
    // under a number whose GIF is free too.
    const PictureFolder::Saved saved =
        gif.empty() ? pictures_.save({replay_file}, {".gif"}) : pictures_.save({replay_file, gif_file});
    if (!saved.stem) {
        if (saved.failed_ending.empty()) return tell_saved("no free name for the game");
        // The + 1 skips the dot, so ".gif" is reported as "gif".
        std::fprintf(stderr, "sapperon: cannot write the game's %s file in the picture folder\n",
                     saved.failed_ending.c_str() + 1);
        return tell_saved("the game could not be saved");
    }
    const std::string name = pictures_.file_name(*saved.stem);
    if (gif.empty()) {
        std::fputs("sapperon: the game's GIF could not be made\n", stderr);
        return tell_saved(name + ".replay saved in " + pictures_.shown() + ", the GIF not");
    }
    tell_saved(name + ".replay and .gif saved in " + pictures_.shown());
}

void DesktopPlatform::tell(const std::string& message) { window().set_title(title_.show(message, ticks())); }

void DesktopPlatform::tell_saved(const std::string& message) {
    tell(message);
    if (window().full_screen()) {
        std::fprintf(stderr, "sapperon: %s\n", escaped(message).c_str());  // (it names the folder)
        told_in_full_screen_ = message;
    }
}

void DesktopPlatform::toggle_full_screen() {
    window().toggle_full_screen();
    // Checked after the switch, so only the return to a window repeats the message, with a fresh
    // three seconds; clearing it prevents another repeat.
    if (!window().full_screen() && !told_in_full_screen_.empty()) {
        tell(told_in_full_screen_);
        told_in_full_screen_.clear();
    }
}

void DesktopPlatform::settle_title(std::uint64_t now) {
    if (title_.ends(now)) window().set_title(title_.resting());
}

void DesktopPlatform::show_beside(const std::string& line) {
    if (const auto title = title_.beside(line)) window().set_title(*title);
}

// The new TitleMessage starts with no message and no line beside it.
void DesktopPlatform::play_by(RuleSet rules) {
    rules_ = rules;
    title_ = TitleMessage(rules == RuleSet::modern);
    if (rules == RuleSet::modern) window().set_title(title_.resting());
}

}  // namespace sapperon
