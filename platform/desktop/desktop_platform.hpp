#pragma once
// What the desktop games' platforms (SDL and Windows) do alike, written once: the
// poll and the pause, the wait between them, the keys typed ahead, the title's
// messages, the screenshot of Ctrl+F5, the voice's phrases.  A backend gives only
// its own clock, its wait for the window system, its events and its window
// (a DesktopWindow).
//
// Waiting: a poll that finds no key shows what changed and then sleeps in the
// backend's wait until a key comes.  While the game watches the clock (it read the
// clock since the poll before) the wait ends at the latest just after the clock's
// next whole second, so that a clock shown in seconds still changes on time; on
// the other screens it has no timeout at all (whatever the backend has to wake
// for excepted: the text screen's blink, the bell, a held pad button), so an idle
// game does not wake.  The pause really waits, and the window stays responsive
// meanwhile.
//
// Closing the window ends the program at once: the next poll or pause throws
// WindowClosed, which no screen catches; the program unwinds (closing the
// highscore file) and main() ends normally.
//
// Benchmark aid: with the environment variable SAPPERON_NO_PAUSE=1 the pause
// returns at once (the title screen's three seconds are skipped).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/desktop_window.hpp"
#include "platform/desktop/picture_folder.hpp"
#include "platform/pc/key_buffer.hpp"
#include "platform/pc/voice.hpp"
#include "platform/platform.hpp"

namespace sapperon {

// Thrown out of poll_key and pause once the window was closed.  Not a Failure:
// it ends the program rather than a screen.
struct WindowClosed {};

// A message shown in the window's title for three seconds after the game's
// own title ("SAPPERON - sapperon-004.png saved").  Between messages the title
// is the game's own, "SAPPERON - modern rules" under modern rules, followed by
// the line the game shows beside the picture, if any.
class TitleMessage {
public:
    static constexpr const char* plain = "SAPPERON";
    static constexpr const char* modern = "SAPPERON - modern rules";
    static constexpr std::uint64_t shown_ms = 3000;

    explicit TitleMessage(bool modern_rules = false) : own_(modern_rules ? modern : plain) {}

    // The title to show from now_ms on.
    std::string show(const std::string& message, std::uint64_t now_ms);
    // True once, when the message's time is over at now_ms: the resting title
    // is then shown again.
    bool ends(std::uint64_t now_ms);
    // When the message goes, while one is shown.
    [[nodiscard]] std::optional<std::uint64_t> until() const { return until_; }

    // The title between messages.
    [[nodiscard]] std::string resting() const { return beside_.empty() ? own_ : own_ + " - " + beside_; }
    // The game's line beside the picture (empty: none); the title to show now,
    // or nothing while a message is shown.
    std::optional<std::string> beside(const std::string& line);

private:
    std::string own_;
    std::string beside_;
    std::optional<std::uint64_t> until_;
};

class DesktopPlatform : public Platform {
public:
    std::string poll_key() override;
    void pause(double seconds) override;
    FileSystem& files() override { return files_; }
    RuleSet rule_set() const override { return rules_; }
    void show_beside(const std::string& line) override;
    // The rule set of the games from now on; the window's title says it.
    void play_by(RuleSet rules);
    bool speaks() const override { return voice_ != nullptr; }
    void say(const std::string& phrase, Urgency urgency) override;

    // From now on the game's phrases are spoken there.
    void speak_through(std::unique_ptr<SpeechOutput> output);
    // Shows a message in the window's title for a few seconds.
    void tell(const std::string& message) override;

    // The animated GIF of a replay's text, or nothing when it cannot be made.  Set
    // by main(), which knows how to play a replay; Ctrl+F6 saves it beside the replay.
    std::function<std::vector<std::uint8_t>(const std::string& replay)> gif_of_replay;

protected:
    // pictures: where Ctrl+F5 saves its screenshots.
    DesktopPlatform(FileSystem& files, PictureFolder pictures);

    static constexpr std::uint64_t no_deadline = UINT64_MAX;

    // The backend's part.
    // Milliseconds on a steady clock (the window system's ticks).
    virtual std::uint64_t ticks() = 0;
    // Milliseconds until the wall clock's next whole second (1 to 1000).
    virtual int milliseconds_to_next_second() = 0;
    // Sleeps until the window system has something for the game, or at the
    // latest for timeout_ms (nothing: no timeout at all), handling what came.
    virtual void wait_for_events(std::optional<std::uint64_t> timeout_ms) = 0;
    // Handles whatever the window system has for the game, without waiting.
    virtual void take_pending_events() = 0;
    // The window the screens are shown in.
    virtual DesktopWindow& window() = 0;
    // When the backend next has something to do without an event beside the
    // window's blink (the end of the bell's tone, a pad's repeat), if ever.
    virtual std::optional<std::uint64_t> next_wake(std::uint64_t) { return std::nullopt; }
    // What the backend does as its clock moves on (the bell's end).
    virtual void settle(std::uint64_t) {}
    // Whether the program is asked to end otherwise than by closing the window.
    [[nodiscard]] virtual bool stop_requested() const { return false; }

    // For the backend's events and films.
    void present();
    // Sleeps until the tick deadline (never, for no_deadline) or, when stop_at_key,
    // until a key is queued, handling events and blinking meanwhile.
    void wait_until(std::uint64_t deadline, bool stop_at_key);
    void queue(std::string key) { (void)keys_.push(std::move(key)); }
    [[nodiscard]] bool keys_waiting() const { return !keys_.empty(); }
    void close() { closed_ = true; }
    void save_screenshot();
    // Ctrl+F6: the last game as sapperon-NNN.replay and sapperon-NNN.gif beside
    // the screenshots, said in the window's title.
    void save_last_game();
    // What Ctrl+F5 or Ctrl+F6 did, told in the title; in full screen, where no
    // title shows, also on standard error, and in the title once the window is back.
    void tell_saved(const std::string& message);
    // Alt+Enter.
    void toggle_full_screen();
    [[nodiscard]] const PictureFolder& pictures() const { return pictures_; }
    // Throws WindowClosed once the window was closed or the program asked to end.
    void check_closed() const;

private:
    void settle_title(std::uint64_t now);

    FileSystem& files_;
    PictureFolder pictures_;
    KeyBuffer keys_;
    TitleMessage title_;
    std::string told_in_full_screen_;  // the last tell_saved there, until the window is back
    RuleSet rules_ = RuleSet::classic;
    std::unique_ptr<Voice> voice_;
    bool closed_ = false;
    bool no_pause_ = false;
};

}  // namespace sapperon
