#pragma once
// The lines of a script for the script driver, checked and taken apart.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/headless/faulty_files.hpp"
#include "platform/keys.hpp"
#include "platform/platform.hpp"

namespace sapperon::headless {

// Set-up lines: they run at once.
struct ClockLine {
    int year, month, day, hour, minute, second;
    bool operator==(const ClockLine&) const = default;
};
struct MinesLine {
    std::vector<int> cells;
};
struct RulesLine {
    RuleSet rules;
};
struct FailLine {
    FileOperation operation;
    int number;
};
// Lines that let the program continue.
struct WaitLine {
    std::int64_t microseconds;
};
struct KeyLine {
    std::string key;
    int count;
};
struct TypeLine {
    std::string codes;  // a key each: the code page 437 code of each character
};
// Inspection lines: they run at once.
struct SnapLine {
    std::string file;
};
struct TextLine {
    double row, column;
    int length;
};
struct PixelLine {
    int x, y;
};
struct CellLine {
    int row, column;
};
struct ModeLine {};
struct BeepsLine {};
struct SaidLine {};
struct ExpectEndLine {};

using Command = std::variant<ClockLine, MinesLine, RulesLine, FailLine, WaitLine, KeyLine, TypeLine, SnapLine, TextLine,
                             PixelLine, CellLine, ModeLine, BeepsLine, SaidLine, ExpectEndLine>;

struct ScriptLine {
    int number;        // in the script, from 1
    std::string text;  // as written, without the line break
    Command command;
};

// A set-up line (clock, mines, rules, fail).
bool is_set_up(const Command& command);
// A line that needs the program to take its effect (key, type, wait).
bool needs_program(const Command& command);

struct ScriptError {
    int line;
    std::string message;
};

// The lines up to the first that is wrong: a file from outside is read no
// further than that, and its one error told.
struct ParsedScript {
    std::vector<ScriptLine> lines;  // blank lines and comments left out
    std::optional<ScriptError> error;
};

ParsedScript parse_script(std::string_view text);
// The same for a replay, which holds only rules, mines, clock, wait and key lines;
// any other line is an error.  Each line goes to take(taker, line) as it is read,
// so that the lines need not all be kept; the first wrong line's error is
// returned.  (A plain function: the browser's film carries no std::function.)
using LineTaker = void (*)(void* taker, ScriptLine&& line);
std::optional<ScriptError> parse_replay_lines(std::string_view text, LineTaker take, void* taker);

// The key string of a key name of a `key` line ("Enter", "Up", "F3", "a", "0x41").
using sapperon::key_from_name;

// Limits of the lines' numbers; a whole script too presses at most
// max_key_count keys and waits at most max_wait_seconds.
inline constexpr int max_key_count = 1'000'000;
inline constexpr int max_text_length = 10'000;
inline constexpr int max_cell_number = 630;  // the largest board, 30 x 21
inline constexpr std::int64_t max_wait_seconds = 1'000'000;

}  // namespace sapperon::headless
