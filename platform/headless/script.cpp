/*
 * Turns the text of a script or a replay into typed commands, or into the first error with its
 * line number. Both entry points share one loop, which cuts the text into lines, skips blank and
 * `#` lines and passes the others to a function pointer: a full command set for scripts, a smaller
 * one for replays. The helpers check the words of a line and throw a LineError on bad input; the
 * loop catches it, adds the line number and stops there. Key presses and waiting time are summed
 * over the whole text and refused through the same exception. Nothing is run here.
 */
#include "platform/headless/script.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <version>

#include "platform/cp437.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/headless/joined.hpp"
#include "platform/keys.hpp"

namespace sapperon::headless {

namespace {

// Holds no line number, since the helpers do not know it; parse_lines adds it when it catches the
// error.
struct LineError {
    std::string message;
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The words are views into `text`, so they last no longer than it does. command_of also relies on
// this when it works out a word's offset in its line.
std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !is_blank(text[i])) ++i;
        // Trailing blanks leave `start` at the end of the text, which would otherwise add an empty
        // word.
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// The test for empty text is needed because all_of is true for an empty range.
bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Throws the line's error, its message the pieces joined.
[[noreturn]] void refuse(std::initializer_list<std::string_view> pieces) { throw LineError{joined(pieces)}; }

// A whole number from `low` to `high`, written in decimal with an optional sign.
int whole_number(std::string_view text, int low, int high, std::string_view what) {
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.remove_prefix(1);
    // A plus sign is refused here, as it is no digit. Leading zeros count towards the twelve
    // digits, so a longer number is refused even when its value is small.
    if (!all_digits(digits) || digits.size() > 12) {
        refuse({what, " must be a whole number, not \"", text, "\""});
    }
    long long value = 0;  // (twelve digits at most: no overflow)
    for (const char c : digits) value = value * 10 + (c - '0');
    if (negative) value = -value;
    // The check is made in long long before the cast, and both limits are ints, so the cast cannot
    // change the value.
    if (value < low || value > high) {
        refuse({what, " must be from ", std::to_string(low), " to ", std::to_string(high), ", not ", text});
    }
    return static_cast<int>(value);
}

// A decimal with an optional sign and fraction: "3", "-1.5", "0.25", ".5".
double decimal(std::string_view text, std::string_view what) {
    std::string_view rest = text;
    if (!rest.empty() && rest[0] == '-') rest.remove_prefix(1);
    const auto point = rest.find('.');
    // Without a point, `point` is npos and substr takes all of `rest` as the whole part.
    const std::string_view whole = rest.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : rest.substr(point + 1);
    // "5." and ".5" pass, while "." fails because both parts are empty. The limit of 30 characters
    // leaves out the minus sign.
    const bool shape_ok = (whole.empty() || all_digits(whole)) && (fraction.empty() || all_digits(fraction)) &&
                          (!whole.empty() || !fraction.empty()) && rest.size() <= 30;
    if (!shape_ok) refuse({what, " must be a decimal number, not \"", text, "\""});
    double value = 0;
#if defined(__cpp_lib_to_chars)
    // The result code can be ignored because the shape is already checked. That check also keeps
    // out exponents, "inf" and "nan", which from_chars would accept.
    std::from_chars(text.data(), text.data() + text.size(), value);
#else
    // (the browser's C++ library reads no floating point with from_chars; the
    // text is a plain decimal, and its C locale is the only one)
    value = std::strtod(std::string(text).c_str(), nullptr);
#endif
    return value;
}

// Seconds as a decimal without sign, to whole microseconds (rounded).
std::int64_t microseconds(std::string_view text) {
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if ((!whole.empty() && !all_digits(whole)) || (!fraction.empty() && !all_digits(fraction)) ||
        (whole.empty() && fraction.empty())) {
        refuse({"the seconds must be a decimal number without sign, not \"", text, "\""});
    }
    std::int64_t seconds = 0;
    for (char c : whole) {
        seconds = seconds * 10 + (c - '0');
        // Checking after each digit keeps `seconds` from overflowing however long the text is, and
        // still lets leading zeros through.
        if (seconds > max_wait_seconds) {
            refuse({"a wait may last at most ", std::to_string(max_wait_seconds), " seconds"});
        }
    }
    std::int64_t micro = 0;
    // Takes six places and fills missing ones with zeros: the fraction of "1.5" becomes 500000.
    for (std::size_t i = 0; i < 6; ++i) micro = micro * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    // The seventh digit alone decides the rounding. "0.9999996" gives 999999 and then 1000000, a
    // full second that the sum below carries over.
    if (fraction.size() > 6 && fraction[6] >= '5') ++micro;
    const std::int64_t total = seconds * VirtualClock::per_second + micro;
    // The check in the loop saw whole seconds only; this one refuses a wait such as "1000000.5".
    if (total > max_wait_seconds * VirtualClock::per_second) {
        refuse({"a wait may last at most ", std::to_string(max_wait_seconds), " seconds"});
    }
    return total;
}

// `count` includes the command word itself, so a clock line with its date and time has 3.
void expect_words(const std::vector<std::string_view>& words, std::size_t count, std::string_view usage) {
    if (words.size() != count) refuse({"expected \"", usage, "\""});
}

// Two decimal digits of a fixed-width date or time at `at`.
int digits_at(std::string_view text, std::size_t at, std::size_t width) {
    // Reads `width` characters without checking them, so the text must have passed has_shape
    // first; the year is read with a width of 4.
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

// A '9' in `shape` stands for any digit, and other characters must match exactly. Equal lengths
// are required first, so "2024-1-05" fails against "9999-99-99" and the loop stays inside both
// texts.
bool has_shape(std::string_view text, std::string_view shape) {
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool ok = shape[i] == '9' ? (text[i] >= '0' && text[i] <= '9') : text[i] == shape[i];
        if (!ok) return false;
    }
    return true;
}

ClockLine clock_line(const std::vector<std::string_view>& words) {
    expect_words(words, 3, "clock YYYY-MM-DD HH:MM:SS");
    if (!has_shape(words[1], "9999-99-99")) refuse({"the date must be YYYY-MM-DD, not \"", words[1], "\""});
    if (!has_shape(words[2], "99:99:99")) refuse({"the time must be HH:MM:SS, not \"", words[2], "\""});
    ClockLine clock{digits_at(words[1], 0, 4), digits_at(words[1], 5, 2), digits_at(words[1], 8, 2),
                    digits_at(words[2], 0, 2), digits_at(words[2], 3, 2), digits_at(words[2], 6, 2)};
    if (!valid_date(clock.year, clock.month, clock.day)) refuse({"no such date: ", words[1]});
    // Upper limits are enough, since the shape lets no sign through. A leap second written as 60
    // is refused.
    if (clock.hour > 23 || clock.minute > 59 || clock.second > 59) {
        refuse({"no such time of day: ", words[2]});
    }
    return clock;
}

MinesLine mines_line(const std::vector<std::string_view>& words) {
    if (words.size() < 2) refuse({"expected \"mines N1 N2 ...\" with at least one cell number"});
    MinesLine mines;
    // One element more than the highest cell number, so that a cell indexes its own flag and
    // element 0 stays unused. The range check in whole_number keeps the index inside the array.
    std::array<bool, max_cell_number + 1> seen{};
    for (std::size_t i = 1; i < words.size(); ++i) {
        const int cell = whole_number(words[i], 1, max_cell_number, "a cell number");
        if (seen[static_cast<std::size_t>(cell)]) refuse({"cell ", std::to_string(cell), " is named twice"});
        seen[static_cast<std::size_t>(cell)] = true;
        mines.cells.push_back(cell);
    }
    return mines;
}

RulesLine rules_line(const std::vector<std::string_view>& words) {
    expect_words(words, 2, "rules classic|modern");
    if (words[1] == "classic") return RulesLine{RuleSet::classic};
    if (words[1] == "modern") return RulesLine{RuleSet::modern};
    // refuse does not return, so no value is needed after it. The names are compared exactly, and
    // "Classic" ends up here.
    refuse({"the rules must be classic or modern, not \"", words[1], "\""});
}

FailLine fail_line(const std::vector<std::string_view>& words) {
    expect_words(words, 3, "fail OP NUMBER");
    const auto operation = file_operation_from_name(words[1]);
    if (!operation) {
        refuse({"the operation must be open, read, write, close or delete, not \"", words[1], "\""});
    }
    // The range leaves out -2147483648, so the number can be negated without overflowing an int.
    return FailLine{*operation, whole_number(words[2], -2147483647, 2147483647, "the failure number")};
}

// The key a single character of a script stands for: its code page 437 code.
std::string key_of_character(char32_t character) {
    const auto code = unicode_to_cp437(character);
    if (!code) {
        // Room for "U+", eight hexadecimal digits and the ending zero, the longest a 32-bit value
        // can need.
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
        refuse({"the character ", name, " has no code in code page 437"});
    }
    return std::string(1, static_cast<char>(*code));
}

KeyLine key_line(const std::vector<std::string_view>& words) {
    if (words.size() < 2 || words.size() > 3) refuse({"expected \"key NAME [COUNT]\""});
    const auto key = key_from_name(words[1]);
    if (!key) refuse({"no such key: \"", words[1], "\""});
    // A count of 0 is accepted and adds nothing to the script's total; a missing count means one
    // press.
    const int count = words.size() == 3 ? whole_number(words[2], 0, max_key_count, "the count") : 1;
    return KeyLine{*key, count};
}

TypeLine type_line(std::string_view after_word) {
    // Everything after the one space that follows the word is typed, blanks included.
    if (after_word.empty() || after_word[0] != ' ') refuse({"expected \"type TEXT\""});
    // Decoding comes before the conversion so that a character of several bytes gives one key, not
    // one for each byte.
    const auto characters = decode_utf8(after_word.substr(1));
    if (!characters) refuse({"the text is not valid UTF-8"});
    TypeLine type;
    for (char32_t c : *characters) type.codes += key_of_character(c);
    return type;
}

TextLine text_line(const std::vector<std::string_view>& words) {
    expect_words(words, 4, "text ROW COL LEN");
    // Row and column may be fractions, because the graphics screen is read at pixel positions.
    // They have no range check here, as cells off the screen have a defined reading.
    return TextLine{decimal(words[1], "the row"), decimal(words[2], "the column"),
                    whole_number(words[3], 0, max_text_length, "the length")};
}

// The lines a replay may hold; nothing for any other command.
std::optional<Command> replay_command_of(const std::vector<std::string_view>& words) {
    // Needs at least one word. parse_lines ensures this by skipping lines that hold nothing but
    // spaces and tabs.
    const std::string_view word = words.front();
    if (word == "clock") return clock_line(words);
    if (word == "mines") return mines_line(words);
    if (word == "rules") return rules_line(words);
    if (word == "wait") {
        expect_words(words, 2, "wait SECONDS");
        return WaitLine{microseconds(words[1])};
    }
    if (word == "key") return key_line(words);
    return std::nullopt;
}

// Inspection lines, `type` and `fail` are refused here, because replay_command_of returns nothing
// for them.
Command replay_line(std::string_view line) {
    const auto words = split_words(line);
    if (auto command = replay_command_of(words)) return std::move(*command);
    refuse({"a replay holds only rules, mines, clock, wait and key lines, not \"", words.front(), "\""});
}

Command command_of(std::string_view line) {
    const auto words = split_words(line);
    const std::string_view word = words.front();
    if (word == "type") {
        // `word` points into `line`, so the difference of the pointers is its offset. In "  type
        // hi" that is 2, plus 4 for the word, which leaves " hi" with its leading space for
        // type_line to check.
        const std::size_t start = static_cast<std::size_t>(word.data() - line.data()) + word.size();
        return type_line(line.substr(start));
    }
    if (auto command = replay_command_of(words)) return std::move(*command);
    if (word == "fail") return fail_line(words);
    if (word == "snap") {
        expect_words(words, 2, "snap FILE.png");
        // The file name is a single word, so it cannot contain blanks.
        return SnapLine{std::string(words[1])};
    }
    if (word == "text") return text_line(words);
    if (word == "pixel") {
        expect_words(words, 3, "pixel X Y");
        // The range is fixed at 640 by 480, since the video mode is unknown while parsing; the
        // driver looks at the mode when the line runs.
        return PixelLine{whole_number(words[1], 0, 639, "X"), whole_number(words[2], 0, 479, "Y")};
    }
    if (word == "cell") {
        expect_words(words, 3, "cell ROW COL");
        return CellLine{whole_number(words[1], 1, 25, "the row"), whole_number(words[2], 1, 80, "the column")};
    }
    if (word == "mode") {
        expect_words(words, 1, "mode");
        return ModeLine{};
    }
    if (word == "beeps") {
        expect_words(words, 1, "beeps");
        return BeepsLine{};
    }
    if (word == "said") {
        expect_words(words, 1, "said");
        return SaidLine{};
    }
    if (word == "expect-end") {
        expect_words(words, 1, "expect-end");
        return ExpectEndLine{};
    }
    refuse({"unknown command \"", word, "\""});
}

}  // namespace

// The driver runs lines of this group from the top of a script before it starts the program, and
// stops at the first line outside it.
bool is_set_up(const Command& command) {
    return std::holds_alternative<ClockLine>(command) || std::holds_alternative<MinesLine>(command) ||
           std::holds_alternative<RulesLine>(command) || std::holds_alternative<FailLine>(command);
}

// A line of this group ends the driver's turn at a waiting point and is an error once the program
// has ended. A new command listed here also needs a branch in ScriptDriver::continue_program.
bool needs_program(const Command& command) {
    return std::holds_alternative<KeyLine>(command) || std::holds_alternative<TypeLine>(command) ||
           std::holds_alternative<WaitLine>(command);
}

namespace {

// Keeps the keys and the waiting of a whole script within what one line may ask
// for: a file of many such lines would otherwise decide how long a run takes.
class Totals {
public:
    // Checks after every addition, so the sums stay small. Two lines of `key Up 600000` each pass
    // alone, but the second brings the total to 1200000 and is refused; a total exactly at the
    // limit passes.
    void add(const Command& command) {
        if (const auto* key = std::get_if<KeyLine>(&command)) keys_ += key->count;
        if (const auto* type = std::get_if<TypeLine>(&command)) keys_ += static_cast<std::int64_t>(type->codes.size());
        if (const auto* wait = std::get_if<WaitLine>(&command)) waited_ += wait->microseconds;
        if (keys_ > max_key_count) refuse({"a script presses at most ", std::to_string(max_key_count), " keys in all"});
        if (waited_ > max_wait_seconds * VirtualClock::per_second) {
            refuse({"a script waits at most ", std::to_string(max_wait_seconds), " seconds in all"});
        }
    }

private:
    std::int64_t keys_ = 0;
    std::int64_t waited_ = 0;
};

// Hands each line to `take` up to the first wrong one, whose error it returns.
std::optional<ScriptError> parse_lines(std::string_view text, Command (*command_of)(std::string_view line),
                                       LineTaker take, void* taker) {
    Totals totals;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark some editors write
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // For a last line without a line break this goes one past the end and the loop stops. A
        // final line break does not produce an extra empty line.
        start = end + 1;
        // Counted before lines are skipped, so blank lines and comments keep the numbers in step
        // with the file.
        ++number;
        // Removes the carriage return of a Windows line break, which would otherwise stick to the
        // last word or be typed by a `type` line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto first = line.find_first_not_of(" \t");
        // A `#` starts a comment only as the first character that is not blank; later in a line it
        // belongs to the command.
        if (first == std::string_view::npos || line[first] == '#') continue;
        try {
            // `take` gets a line once both the command and the totals are accepted. Lines before a
            // wrong one have been handed over by then and are not taken back.
            Command command = command_of(line);
            totals.add(command);
            take(taker, ScriptLine{number, std::string(line), std::move(command)});
        } catch (const LineError& error) {
            return ScriptError{number, error.message};
        }
    }
    return std::nullopt;
}

}  // namespace

ParsedScript parse_script(std::string_view text) {
    ParsedScript script;
    // One line more than there are line breaks is the most the text can hold, so the vector does
    // not grow while parsing.
    script.lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    script.error = parse_lines(
        text, command_of,
        [](void* lines, ScriptLine&& line) {
            // The cast must match the pointer passed as `taker` below. The lambda captures
            // nothing, which lets it convert to a plain function pointer.
            static_cast<std::vector<ScriptLine>*>(lines)->push_back(std::move(line));
        },
        &script.lines);
    return script;
}

std::optional<ScriptError> parse_replay_lines(std::string_view text, LineTaker take, void* taker) {
    return parse_lines(text, replay_line, take, taker);
}

}  // namespace sapperon::headless
