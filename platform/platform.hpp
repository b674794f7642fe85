#pragma once
// The one interface through which the game reaches the machine: the text and
// graphics screens, the keyboard, the clock, random numbers, the bell, the pause,
// the record file, the voice and where the screen can be tapped.  Backends (a window, a browser tab, a script)
// implement it.
#include <optional>
#include <string>
#include <vector>

#include "platform/framebuffer.hpp"
#include "platform/random.hpp"
#include "platform/record_file.hpp"
#include "platform/text_screen.hpp"

namespace sapperon {

enum class VideoMode {
    text,          // 80x25 colour text
    graphics,      // 640x480, 16 colours
    graphics_350,  // 640x350, 16 colours: passed through on the way out of the program
};

// How a spoken phrase takes its turn: a polite one waits until the phrases before
// it are said; an urgent one (a lost game, a failure) cuts in.
enum class Urgency { polite, urgent };

// The rules a game is played by: the game's own (classic), or the opt-in modern
// ones: a safe first move on a board that needs no guess, chording, pause and
// highscore tables of their own.
enum class RuleSet { classic, modern };

// Where the current screen can be tapped, for a backend with a touch screen or a
// mouse: a grid of equal cells on the picture, in its pixels, and the cell the
// cursor is on.  Taps only ever become the game's own keys: a tap on another cell
// moves the cursor there with arrow keys, a tap on the cursor's cell is Enter, and
// with long_press_marks a long press moves there and then presses Space (without
// it a long press is a tap).  No columns: nothing can be tapped.
struct TapGrid {
    int left = 0, top = 0;  // the first cell's top left pixel
    int cell_width = 0, cell_height = 0;
    int columns = 0, rows = 0;
    int cursor_column = 0, cursor_row = 0;  // from 0
    bool long_press_marks = false;
    bool operator==(const TapGrid&) const = default;
};

struct LocalTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    double fraction = 0;  // of the current second, 0 <= fraction < 1
};

// A question a backend can ask the program, and whoever answers it while the
// program runs: false while nobody does.
template <typename Answer>
class ProgramQuestion {
public:
    class Answerer {
    public:
        [[nodiscard]] virtual Answer answer() const = 0;

    protected:
        Answerer() = default;
        Answerer(const Answerer&) = default;
        Answerer& operator=(const Answerer&) = default;
        ~Answerer() = default;
    };
    void answered_by(const Answerer* answerer) { answerer_ = answerer; }
    explicit operator bool() const { return answerer_ != nullptr; }
    Answer operator()() const { return answerer_->answer(); }

private:
    const Answerer* answerer_ = nullptr;
};

class Platform {
public:
    Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    virtual ~Platform() = default;

    // --- screens ---------------------------------------------------------------
    Framebuffer& graphics() { return graphics_; }
    TextScreen& text() { return text_; }
    [[nodiscard]] VideoMode mode() const { return mode_; }
    // Switches the display mode; the new mode's screen starts out cleared.
    // Backends that override it call this first.
    virtual void set_mode(VideoMode mode);

    // --- keyboard ----------------------------------------------------------------
    // One key or the empty string.  A backend may sleep inside when no key is
    // waiting (and shows what changed on the screen first): while the game watches
    // the clock (it read the clock since the poll before) never so long that a
    // clock shown in whole seconds lags; otherwise nothing on the screen changes
    // with time, and the poll may wait for a key as long as it takes.
    virtual std::string poll_key() = 0;

    // While a line of text is typed (true) and once it is done (false): a
    // backend with a screen keyboard puts it away at the end.
    virtual void text_entry(bool active) { (void)active; }

    // --- clock -------------------------------------------------------------------
    // The game's every look at the clock goes through these; each is noted for the
    // polls (take_clock_read).
    LocalTime local_time();
    double seconds_since_midnight();
    std::string date_text();  // "mm-dd-yyyy"
    std::string time_text();  // "hh:mm:ss"

    // --- random numbers, sound -----------------------------------------------------
    Random& random() { return random_; }
    virtual void beep() = 0;
    // A silent wait; the screen stays as it is.
    virtual void pause(double seconds) = 0;
    // Shows the screen as it stands, before a step that may take a moment (the
    // disk check at start-up), as a monitor shows text the moment it is written.
    // A backend that shows the screen only at its polls and pauses does it here
    // too; one that keeps a record of what was shown (a script) leaves it be.
    virtual void show_screen() {}

    // --- speech ----------------------------------------------------------------------
    // What the game says for players who cannot see the screen: short phrases in
    // UTF-8, beside the picture, never on it.  The game makes its phrases only
    // while someone listens, so a backend without a voice costs nothing.
    [[nodiscard]] virtual bool speaks() const { return false; }
    virtual void say(const std::string& phrase, Urgency urgency) {
        (void)phrase;
        (void)urgency;
    }

    // --- rules ---------------------------------------------------------------------
    // The rule set of the next game, asked as each game starts.
    [[nodiscard]] virtual RuleSet rule_set() const { return RuleSet::classic; }
    // A board of `mines` mines that can be won from first_cell without a guess,
    // dealt elsewhere from the game's random numbers (which it moves on), by a
    // backend whose own game leaves the solver out; nothing when it cannot.
    virtual std::optional<std::vector<int>> deal_without_guess(int width, int height, int mines, int first_cell) {
        (void)width;
        (void)height;
        (void)mines;
        (void)first_cell;
        return std::nullopt;
    }
    // A short line of text beside the picture, never on it (a window's title, a
    // page's message line): a game's statistics.  Empty takes it away.
    virtual void show_beside(const std::string& line) { (void)line; }
    // The board's status line as text, for a backend that shows it beside the
    // picture as well (a phone's page, in letters large enough to read); empty
    // when no board is shown.
    virtual void show_status(const std::string& line) { (void)line; }

    // A short message for the player that no screen of the game has a place for
    // (a highscore kept for later): a window shows it in its title for a few
    // seconds, never on the picture.  The game says it too.
    virtual void tell(const std::string& message) { (void)message; }

    // --- taps ------------------------------------------------------------------------
    // Given by the screens that can be tapped whenever their cursor may have moved,
    // and emptied by every other screen as it starts.
    virtual void show_tap_grid(const TapGrid& grid) { (void)grid; }

    // --- files -------------------------------------------------------------------
    virtual FileSystem& files() = 0;

    // --- hooks for scripted tests ----------------------------------------------------
    // The cells the next game's mines go on, when a test fixed them; called once per
    // game with the mine count in force and the number of cells on the board.  The
    // cells returned are on the board (1 to cell_count).
    virtual std::optional<std::vector<int>> take_fixed_mines(int mine_count, int cell_count) {
        (void)mine_count;
        (void)cell_count;
        return std::nullopt;
    }

    // --- the last game ----------------------------------------------------------
    // Set by the program: the replay of the last game that ended (a script of the
    // headless driver), never of a game still in play; nothing before the first
    // game ends.  Backends call it when the player asks to keep the game.
    ProgramQuestion<std::optional<std::string>> last_game_replay;
    // Set by the program: whether the last game is over (won, lost or given up), so
    // that a backend may offer to keep it.  Cheap enough to ask at every poll.
    ProgramQuestion<bool> last_game_over;

protected:
    // The backend's clock: the local date and time of day now.
    virtual LocalTime read_clock() = 0;
    // Whether the game read the clock since the last call; the record is emptied.
    // A poll that finds false may wait for a key without a timeout.
    bool take_clock_read() {
        const bool read = clock_read_;
        clock_read_ = false;
        return read;
    }

private:
    Framebuffer graphics_;
    TextScreen text_;
    VideoMode mode_ = VideoMode::text;
    Random random_;
    bool clock_read_ = false;
};

// Polls the keyboard until a key comes and returns it; the backend sleeps while
// none is waiting.
std::string wait_for_key(Platform& platform);

}  // namespace sapperon
