/*
 * Writes a recorded game as a script of driver commands, in the order a player would act: rules
 * and mines, the board on the options screen if needed, the start, then the keys with the waits
 * between them. ScriptText gathers the lines, and the other helpers work out dates, durations and
 * key counts for it. Times are in milliseconds: the record's start counts from the beginning of
 * 1970, and each key's time counts from that start. set_board relies on the options screen
 * beginning with the values of a fresh GameSettings.
 */
#include "game/replay_script.hpp"

#include <chrono>

#include "platform/digits.hpp"
#include "platform/keys.hpp"

namespace sapperon {

namespace {

constexpr std::int64_t per_second = 1000;
constexpr std::int64_t per_day = 86'400 * per_second;

class ScriptText {
public:
    void line(const std::string& text) { text_ += text + "\n"; }
    // A single press is written without its count: "key Down", but "key Right 2".
    void key(const std::string& name, int count = 1) { line("key " + name + (count > 1 ? " " + decimal(count) : "")); }
    // A wait of whole milliseconds, written without trailing zeros.
    void wait(std::int64_t milliseconds) {
        std::string text = decimal(milliseconds / per_second);
        // 1050 leaves a rest of 50, written as ".050" and cut to ".05", so the text is "1.05". As
        // the rest is not zero, the cutting stops at a digit before it reaches the point.
        if (const std::int64_t rest = milliseconds % per_second; rest != 0) {
            std::string digits = ".";
            append_decimal(digits, rest, 3);
            while (digits.back() == '0') digits.pop_back();
            text += digits;
        }
        line("wait " + text);
    }
    [[nodiscard]] const std::string& text() const { return text_; }

private:
    std::string text_;
};

struct DayAndTime {
    std::string date;  // YYYY-MM-DD
    std::string time;  // HH:MM:SS
    int milliseconds;
};

// Splits a moment into its calendar day and the time within it; no time zone is applied.
DayAndTime day_and_time(std::int64_t moment) {
    using namespace std::chrono;
    std::int64_t days = moment / per_day;
    std::int64_t of_day = moment % per_day;
    // Division rounds towards zero, so a moment before 1970 leaves a negative rest. For -1 the day
    // becomes -1 and the rest 86399999, the last millisecond of 1969.
    if (of_day < 0) {
        of_day += per_day;
        --days;
    }
    const year_month_day date{sys_days{std::chrono::days{days}}};
    const std::int64_t seconds = of_day / per_second;
    std::string date_text;
    append_decimal(date_text, static_cast<int>(date.year()), 4);
    date_text += '-';
    append_decimal(date_text, static_cast<unsigned>(date.month()), 2);
    date_text += '-';
    append_decimal(date_text, static_cast<unsigned>(date.day()), 2);
    std::string time_text;
    append_decimal(time_text, seconds / 3600, 2);
    time_text += ':';
    append_decimal(time_text, seconds / 60 % 60, 2);
    time_text += ':';
    append_decimal(time_text, seconds % 60, 2);
    return {date_text, time_text, static_cast<int>(of_day % per_second)};
}

// The level is left out because it follows from these three values.
bool same_board(const GameSettings& a, const GameSettings& b) {
    return a.width == b.width && a.height == b.height && a.mines == b.mines;
}

// The keys of the options screen that turn the board the program starts with
// into the game's board: the level for the three presets, otherwise width, height
// and mines one step at a time (the mines last, once the board is big enough).
void set_board(ScriptText& script, const GameSettings& board) {
    // A model of the screen's settings: each key written below is also applied here, so the counts
    // come from the game's own rules for a step.
    GameSettings settings;
    script.line("# GAME OPTIONS: the board of the game.");
    script.key("Down");
    script.key("Enter");
    if (board.level == Level::medium || board.level == Level::hard) {
        // The presets lie in the order easy, medium, hard, so medium is one step from the starting
        // level and hard two.
        script.key("Right", board.level == Level::medium ? 1 : 2);
    } else {
        // value must be a reference into settings, since raise and lower change it there; a copy
        // would never reach the target. A width going from 9 to 12 in steps of one gives "key
        // Right 3".
        const auto steps = [&](void (*raise)(GameSettings&), void (*lower)(GameSettings&), const auto& value,
                               const auto& target) {
            const bool up = value < target;
            int count = 0;
            // The guard ends the loop after 1000 steps if the target cannot be reached.
            for (int guard = 0; value != target && guard < 1000; ++guard) {
                (up ? raise : lower)(settings);
                ++count;
            }
            if (count > 0) script.key(up ? "Right" : "Left", count);
        };
        // Down is pressed for every row, even one that needs no steps, to keep the selection in
        // line with the value being set.
        script.key("Down");
        steps(raise_width, lower_width, settings.width, board.width);
        script.key("Down");
        steps(raise_height, lower_height, settings.height, board.height);
        script.key("Down");
        // The mines are compared only now, so any change the size steps made to them in settings
        // is already counted in.
        steps(raise_mines, lower_mines, settings.mines, board.mines);
    }
    script.key("Esc");
}

// Counts the second boundaries crossed, not the length of time: from 900 to 1100 is 1 second, from
// 100 to 900 is 0. The result is held to 9999, the limit of the game's clock.
int whole_seconds_between(std::int64_t start, std::int64_t end) {
    const auto floor_second = [](std::int64_t moment) {
        // Rounds down for negative moments too: -1 gives -1000 / 1000 = -1, where plain division
        // would give 0.
        return moment >= 0 ? moment / per_second : (moment - per_second + 1) / per_second;
    };
    const std::int64_t seconds = floor_second(end) - floor_second(start);
    return static_cast<int>(seconds < 9999 ? seconds : 9999);
}

std::string outcome_text(const GameRecord& record) {
    // The game is taken to last until its final key; without keys it lasted 0 seconds.
    const std::int64_t last = record.keys.empty() ? 0 : record.keys.back().time;
    const std::string seconds = decimal(whole_seconds_between(record.start, record.start + last));
    if (record.outcome == GameOutcome::won) return "won in " + seconds + " seconds";
    if (record.outcome == GameOutcome::lost) return "lost after " + seconds + " seconds";
    if (record.abandoned()) return "given up after " + seconds + " seconds";
    return "still in play after " + seconds + " seconds";
}

}  // namespace

std::string replay_script(const GameRecord& record) {
    ScriptText script;
    const GameSettings& board = record.settings;
    const DayAndTime began = day_and_time(record.start);

    std::string level = level_name(board.level);
    while (level.back() == ' ') level.pop_back();
    const char* rules = record.rules == RuleSet::modern ? " under modern rules" : "";
    script.line("# SAPPERON replay: a game on the " + level + " board" + rules + ", " + decimal(board.width) + " x " +
                decimal(board.height) + " with " + decimal(static_cast<int>(board.mines)) + " mines, " +
                outcome_text(record) + ".");
    script.line("# Played " + began.date + " at " + began.time + ", " +
                decimal(static_cast<std::int64_t>(record.keys.size())) +
                " keys.  A script of sapperon-headless; play it back with sapperon --replay FILE.");
    if (!record.statistics.empty()) script.line("# " + record.statistics + ".");
    if (record.fixed_mines) {
        script.line("# TEST MINES: the mines of this game were fixed by a test, not placed at random.");
    }
    if (record.rules == RuleSet::modern) script.line("rules modern");
    // (a modern game given up before its first Enter has no mines yet)
    if (!record.mine_cells.empty()) {
        std::string mines = "mines";
        for (const int n : record.mine_cells) mines += " " + decimal(n);
        script.line(mines);
    }

    script.line("# Past the title screen to the main menu.");
    script.wait(0);
    if (!same_board(board, GameSettings{})) set_board(script, board);

    script.line("# START GAME at the moment the game began.");
    // The clock command carries whole seconds only, so the milliseconds follow as a wait: a start
    // at .250 adds "wait 0.25" before Enter.
    script.line("clock " + began.date + " " + began.time);
    if (began.milliseconds > 0) script.wait(began.milliseconds);
    script.key("Enter");

    script.line("# The game: each key after the time since the one before.");
    // The time of the last key handled. Keys at 0 and 1500 give no wait before the first and "wait
    // 1.5" before the second.
    std::int64_t now = 0;
    for (std::size_t i = 0; i < record.keys.size(); ++i) {
        const RecordedKey& key = record.keys[i];
        if (key.time > now) script.wait(key.time - now);
        now = key.time;
        // The last key of an abandoned game is noted but not pressed, which leaves the board in
        // view. Its wait has already been written, so the time still runs up to that moment.
        if (i + 1 == record.keys.size() && record.abandoned()) {
            script.line("# Here Esc gave the game up.");
            break;
        }
        // Keys read in the same millisecond go on one line.
        int count = 1;
        // The last condition keeps the final key of an abandoned game out of the group; joined to
        // equal keys before it, it would be pressed and miss the branch above.
        while (i + 1 < record.keys.size() && record.keys[i + 1].key_view() == key.key_view() &&
               record.keys[i + 1].time == key.time && !(i + 2 == record.keys.size() && record.abandoned())) {
            ++count;
            ++i;
        }
        if (const auto name = key_name(key.key())) {
            script.key(*name, count);
        } else {
            // An extended key without a name in scripts (Shift+Tab) does nothing in
            // a game, as Tab does.
            script.line("# A key without a name here; Tab does the same in a game.");
            script.key("Tab", count);
        }
    }
    return script.text();
}

}  // namespace sapperon
