#pragma once
// The desktop backend: the game in a window, with the real keyboard, clock, bell
// and files.
//
// Waiting: a poll that finds no key shows what changed and then sleeps in SDL's
// event wait until a key comes.  While the game watches the clock (it read the
// clock since the poll before) the wait ends at the latest just after the clock's
// next whole second, so that a clock shown in seconds still changes on time; on
// the other screens it has no timeout at all (the text screen's blink, the bell
// and a held pad button excepted), so an idle game does not wake.  The pause
// really waits, and the window stays responsive meanwhile.
//
// A new display mode shows with its first picture, at the next poll, pause or
// show_screen (the title screen shows before the disk check):
// an empty screen is never drawn into the window on its own, so the window stays
// unpainted until the title screen is ready.
//
// Closing the window ends the program at once: the next poll or pause throws
// WindowClosed, which no screen catches; the program unwinds (closing the
// highscore file) and main() ends normally.
//
// Gamepads give the same keys as the keyboard (platform/sdl/gamepads.hpp).
//
// Benchmark aid: with the environment variable SAPPERON_NO_PAUSE=1 the pause
// returns at once (the title screen's three seconds are skipped).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/desktop/command_line.hpp"
#include "platform/desktop/picture_folder.hpp"
#include "platform/pc/key_buffer.hpp"
#include "platform/platform.hpp"
#include "platform/replay/film.hpp"
#include "platform/sdl/bell.hpp"
#include "platform/sdl/gamepads.hpp"
#include "platform/sdl/speech.hpp"
#include "platform/sdl/window.hpp"

namespace sapperon::sdl {

// Thrown out of poll_key and pause once the window was closed.  Not a Failure:
// it ends the program rather than a screen.
struct WindowClosed {};

class SdlPlatform : public Platform {
public:
    // picture_folder: where Ctrl+F5 saves its screenshots; empty when there is no
    // such folder (they then fail with a message).
    SdlPlatform(FileSystem& files, const CommandLine& options, std::string picture_folder);  // throws WindowError

    std::string poll_key() override;
    LocalTime read_clock() override;
    void beep() override;
    void pause(double seconds) override;
    void show_screen() override { present(); }
    FileSystem& files() override { return files_; }
    // Shows a message in the window's title for a few seconds.
    void tell(const std::string& message) override;
    RuleSet rule_set() const override { return rules_; }
    void show_beside(const std::string& line) override;
    // The rule set of the games from now on; the window's title says it.
    void play_by(RuleSet rules);
    bool speaks() const override { return voice_ != nullptr; }
    void say(const std::string& phrase, Urgency urgency) override;

    // From now on the game's phrases are spoken there.
    void speak_through(std::unique_ptr<SpeechOutput> output);

    // The film of a replay's text, or what is wrong with it (a message a line).
    // Set by main(), which knows how to play a replay; Ctrl+F6 needs it for the GIF.
    std::function<std::variant<Film, std::vector<std::string>>(const std::string& replay)> film_of_replay;
    // Plays a film in the window at its own pace, then shows its last picture
    // until a key; any key stops it sooner.
    void play_film(const Film& film);

private:
    void present();
    void take_pending_events();
    void handle(const SDL_Event& event);
    void queue(std::string key);
    static constexpr std::uint64_t no_deadline = UINT64_MAX;
    // Sleeps until the tick deadline (never, for no_deadline) or, when stop_at_key,
    // until a key is queued, handling window events and blinking meanwhile.
    void wait_until(std::uint64_t deadline, bool stop_at_key);
    void check_closed() const;
    void save_screenshot();
    // Ctrl+F6: the last game as sapperon-NNN.replay and sapperon-NNN.gif beside
    // the screenshots, said in the window's title.
    void save_last_game();
    void settle_title(std::uint64_t now);

    FileSystem& files_;
    PictureFolder pictures_;
    Window window_;
    Bell bell_;
    Gamepads gamepads_;
    KeyBuffer keys_;
    TitleMessage title_;
    RuleSet rules_ = RuleSet::classic;
    std::unique_ptr<Voice> voice_;
    bool closed_ = false;
    bool no_pause_ = false;
};

}  // namespace sapperon::sdl
