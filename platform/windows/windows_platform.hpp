#pragma once
// The Windows backend: the game in a window, with the real keyboard, clock, bell
// and files.
//
// Waiting: a poll that finds no key shows what changed and then sleeps in
// MsgWaitForMultipleObjects until a message comes, or at the latest until just
// after the clock's next whole second, so an idle game costs almost nothing and a
// clock shown in seconds still changes on time.  The pause really waits, and the
// window stays responsive meanwhile.
//
// Closing the window ends the program at once: the next poll or pause throws
// WindowClosed, which no screen catches; the program unwinds (closing the
// highscore file) and the program ends normally.
//
// Benchmark aid: with the environment variable SAPPERON_NO_PAUSE=1 the pause
// returns at once (the title screen's three seconds are skipped).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/desktop/picture_folder.hpp"
#include "platform/pc/key_buffer.hpp"
#include "platform/pc/scaling.hpp"
#include "platform/platform.hpp"
#include "platform/windows/bell.hpp"
#include "platform/windows/window.hpp"

namespace sapperon::windows {

// Thrown out of poll_key and pause once the window was closed.  Not a Failure:
// it ends the program rather than a screen.
struct WindowClosed {};

class WindowsPlatform : public Platform {
public:
    // picture_folder: where Ctrl+F5 saves its pictures (UTF-8); empty for none.
    WindowsPlatform(FileSystem& files, bool full_screen, ScaleMode scale_mode,
                    std::string picture_folder);  // throws WindowError

    void set_mode(VideoMode mode) override;
    std::string poll_key() override;
    LocalTime read_clock() override;
    void beep() override { bell_.ring(); }
    void pause(double seconds) override;
    FileSystem& files() override { return files_; }
    // Shows a message in the window's title for a few seconds.
    void tell(const std::string& message) override;
    RuleSet rule_set() const override { return rules_; }
    void show_beside(const std::string& line) override;
    // The rule set of the games from now on; the window's title says it.
    void play_by(RuleSet rules);

private:
    std::optional<LRESULT> handle(UINT message, WPARAM wparam, LPARAM lparam);
    void queue(std::string key);
    void present();
    void take_pending_messages();
    static constexpr std::uint64_t no_deadline = UINT64_MAX;
    // Sleeps until the tick deadline (never, for no_deadline) or, when stop_at_key,
    // until a key is queued, handling window messages and blinking meanwhile.
    void wait_until(std::uint64_t deadline, bool stop_at_key);
    void check_closed() const;
    void save_screenshot();
    void settle_title(std::uint64_t now);

    FileSystem& files_;
    PictureFolder pictures_;
    Window window_;
    Bell bell_;
    KeyBuffer keys_;
    TitleMessage title_;
    RuleSet rules_ = RuleSet::classic;
    wchar_t high_surrogate_ = 0;
    bool closed_ = false;
    bool no_pause_ = false;
    bool ready_ = false;  // the constructor is done: window messages may draw
};

}  // namespace sapperon::windows
