#pragma once
// The game in a browser tab.  The canvas covers the page's picture area in device
// pixels; the presenter's picture is scaled into it by the game's scaling rule
// (platform/pc/scaling.hpp; "?scale=whole" in the address keeps to whole multiples).  The program's loops suspend
// inside poll_key and pause (the build uses Asyncify): the tab sleeps until a key arrives, the clock's second turns
// over or blinking text changes phase.  What changed on the screen is shown on the page's canvas just before each wait,
// and what the game said goes to the page's live regions, which screen readers read out.  The highscore file lives in
// the page's localStorage.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/pc/presenter.hpp"
#include "platform/pc/scaling.hpp"
#include "platform/pc/voice.hpp"
#include "platform/platform.hpp"
#include "platform/web/stored_file.hpp"

namespace sapperon::web {

// localStorage, reached from the page's script.
class LocalStorage : public ValueStore {
public:
    std::optional<std::vector<std::uint8_t>> get(const std::string& name) override;
    void set(const std::string& name, std::span<const std::uint8_t> value) override;
    void remove(const std::string& name) override;
    // A Web Lock of the value's name, which the game in every tab of the page and
    // the page's import ask for as well.
    void hold(const std::string& name, FileHold kind) override;
    void let_go(const std::string& name) noexcept override;
};

class WebPlatform final : public Platform {
public:
    WebPlatform();

    void set_mode(VideoMode mode) override;
    std::string poll_key() override;
    LocalTime read_clock() override;
    void beep() override;
    void pause(double seconds) override;
    FileSystem& files() override { return files_; }
    // A screen reader may be listening at any time: the page always carries the phrases.
    bool speaks() const override { return true; }
    void say(const std::string& phrase, Urgency urgency) override { voice_.say(phrase, urgency); }
    // The page's address may fix the mines (a test aid): "?mines=1,2,3" puts every
    // game with that many mines on exactly those cells.
    std::optional<std::vector<int>> take_fixed_mines(int mine_count, int cell_count) override;
    // The page turns taps on the picture into keys (touch.js) and puts its screen
    // keyboard away when the typing is done.
    void show_tap_grid(const TapGrid& grid) override;
    void text_entry(bool active) override;
    RuleSet rule_set() const override;
    // Modern boards are dealt by the dealer module (sapperon-dealer), which the
    // page fetches when a modern game first needs it.
    std::optional<DealtMines> deal_elsewhere(int width, int height, int mines, int first_cell) override;
    void show_beside(const std::string& line) override;
    void show_status(const std::string& line) override;

    // Shows what changed since the last call.
    void present();
    // Tells the page that the program is over, normally or through a fault.
    void finish(bool fault);

private:
    // Milliseconds to wait for a key: until just after the clock's next second
    // while the game watches the clock, or the next blink of the text screen,
    // whichever comes first; below zero when there is nothing to wake for.
    double wait_limit(double now_ms, bool clock_watched);

    LocalStorage store_;
    StoredFileSystem files_{store_};
    Voice voice_;
    std::vector<int> fixed_mines_;
    Presenter presenter_;
    Scaler scaler_;
    ScaleMode scale_mode_ = ScaleMode::sharp;
    ScreenArea area_;
    int canvas_width_ = -1;  // the canvas in device pixels, as last drawn
    int canvas_height_ = -1;
    std::vector<std::uint32_t> rgba_;    // the pixels handed to the canvas
    TapGrid tap_grid_;                   // as the page last heard it
    std::string status_;                 // the status line as the page last heard it
    bool last_game_over_shown_ = false;  // as the page was last told
};

}  // namespace sapperon::web
