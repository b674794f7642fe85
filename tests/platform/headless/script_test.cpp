/*
 * Checks how a script's text becomes a list of typed commands with line numbers, and how key names
 * turn into the bytes of a key. Cases about a single line go through the helper `only`, which
 * calls parse_script, expects one command of the wanted type and hands back its fields. Cases
 * about line numbers or errors call parse_script themselves, and those about names call the key
 * functions directly. The tests share no state, so their order does not matter.
 */
#include "platform/headless/script.hpp"

#include <gtest/gtest.h>

#include "platform/keys.hpp"

namespace sapperon::headless {
namespace {

// The checks here are EXPECTs, which record a failure and go on, so an empty result still needs a
// value: a ModeLine stands in, and lines[0] is not touched.
Command only_command(const std::string& text) {
    const ParsedScript script = parse_script(text);
    EXPECT_FALSE(script.error) << text << ": " << (script.error ? script.error->message : "");
    EXPECT_EQ(script.lines.size(), 1U) << text;
    return script.lines.empty() ? Command{ModeLine{}} : script.lines[0].command;
}

// On a wrong type the failure is recorded and a default T returned, so std::get cannot throw and
// the caller's field checks still run.
template <class T>
T only(const std::string& text) {
    const Command command = only_command(text);
    EXPECT_TRUE(std::holds_alternative<T>(command)) << text;
    return std::holds_alternative<T>(command) ? std::get<T>(command) : T{};
}

TEST(ParseScript, SkipsBlankLinesAndCommentsAndKeepsLineNumbers) {
    // The seven lines are: a byte order mark with a comment, an empty line, blanks, an indented
    // comment, mode, beeps, expect-end. Skipped lines still count, so mode is number 5, and the
    // last line needs no newline.
    const ParsedScript script =
        parse_script("\xEF\xBB\xBF# a comment\n\n   \t\n  # another\nmode\r\n  beeps\nexpect-end");
    ASSERT_FALSE(script.error);
    ASSERT_EQ(script.lines.size(), 3U);
    EXPECT_EQ(script.lines[0].number, 5);
    // The line ended in \r\n; neither character is part of the stored text.
    EXPECT_EQ(script.lines[0].text, "mode");
    EXPECT_TRUE(std::holds_alternative<BeepsLine>(script.lines[1].command));
    EXPECT_EQ(script.lines[2].number, 7);
    EXPECT_TRUE(std::holds_alternative<ExpectEndLine>(script.lines[2].command));
}

TEST(ParseScript, SetUpLines) {
    // 2032 is a leap year, so this date exists; the malformed lines below hold the same day of
    // 2031.
    const auto clock = only<ClockLine>("clock 2032-02-29 23:59:58");
    EXPECT_EQ((std::vector<int>{clock.year, clock.month, clock.day, clock.hour, clock.minute, clock.second}),
              (std::vector<int>{2032, 2, 29, 23, 59, 58}));
    // Two blanks between numbers separate like one. 1 and 630 are the ends of the range: 0 and 631
    // are refused below.
    EXPECT_EQ(only<MinesLine>("mines 10 1  630").cells, (std::vector<int>{10, 1, 630}));
    const auto fail = only<FailLine>("fail delete 61");
    // The script's word is delete, the enumerator is remove; "fail remove 61" is among the
    // malformed lines.
    EXPECT_EQ(fail.operation, FileOperation::remove);
    EXPECT_EQ(fail.number, 61);
    EXPECT_EQ(only<FailLine>("fail open -5").number, -5);
    for (const auto& line : {"clock 2031-03-05 12:00:00", "mines 1", "fail read 72"}) {
        EXPECT_TRUE(is_set_up(only_command(line))) << line;
    }
}

TEST(ParseScript, WaitsInWholeMicroseconds) {
    EXPECT_EQ(only<WaitLine>("wait 3").microseconds, 3'000'000);
    EXPECT_EQ(only<WaitLine>("wait 0.25").microseconds, 250'000);
    EXPECT_EQ(only<WaitLine>("wait .5").microseconds, 500'000);
    // 1.5 microseconds round up to 2; cutting off the fraction would give 1.
    EXPECT_EQ(only<WaitLine>("wait 0.0000015").microseconds, 2);
    EXPECT_EQ(only<WaitLine>("wait 0").microseconds, 0);
}

TEST(ParseScript, KeysByName) {
    struct Case {
        const char* name;
        std::string key;
    };
    // Function keys are two bytes, the first of them zero, so their strings are built with a
    // length; from a plain literal they would end up empty. Letters beyond ASCII arrive as UTF-8
    // and become one byte, as ü does with 0x81.
    const Case cases[] = {
        {"Enter", "\r"},
        {"Esc", "\x1b"},
        {"Space", " "},
        {"Backspace", "\b"},
        {"Tab", "\t"},
        {"Delete", keys::del},
        {"Up", keys::up},
        {"Down", keys::down},
        {"Left", keys::left},
        {"Right", keys::right},
        {"Home", keys::home},
        {"End", keys::end},
        {"PageUp", keys::page_up},
        {"PageDown", keys::page_down},
        {"Insert", keys::insert},
        {"F1", std::string("\0;", 2)},
        {"F10", std::string("\0D", 2)},
        {"a", "a"},
        {"#", "#"},
        {"F", "F"},
        {"0x41", "A"},
        {"0x00", std::string(1, '\0')},
        {"0xfF", "\xFF"},
        {"ü", "\x81"},
        {"▄", "\xDC"},
    };
    for (const Case& c : cases) {
        const auto key = key_from_name(c.name);
        ASSERT_TRUE(key.has_value()) << c.name;
        EXPECT_EQ(*key, c.key) << c.name;
    }
    // Near misses: case matters, function keys run from F1 to F10 without a leading zero, and a
    // hexadecimal name has exactly two digits.
    for (const char* bad : {"enter", "F0", "F11", "F01", "0x4", "0x4G", "ab", "€", "\x7F"}) {
        EXPECT_FALSE(key_from_name(bad).has_value()) << bad;
    }
    const auto key = only<KeyLine>("key Down 12");
    EXPECT_EQ(key.key, keys::down);
    EXPECT_EQ(key.count, 12);
    EXPECT_EQ(only<KeyLine>("key x").count, 1);
}

// The browser's film reads the key names of the game's own replays with a
// reader of its own: every name key_name writes gives its key back.
TEST(KeyNames, TheFilmReadsBackEveryNameTheGameWrites) {
    std::vector<std::string> all = {keys::up,  keys::down,    keys::left,      keys::right,  keys::home,
                                    keys::end, keys::page_up, keys::page_down, keys::insert, keys::del};
    // The count and character form makes a string of one byte even for code 0.
    for (int code = 0; code < 256; ++code) all.emplace_back(1, static_cast<char>(code));
    for (int n = 1; n <= 10; ++n) all.push_back(keys::function_key(n));
    for (const std::string& key : all) {
        const auto name = key_name(key);
        ASSERT_TRUE(name.has_value());
        EXPECT_EQ(key_of_key_name(*name), key) << *name;
        EXPECT_EQ(key_from_name(*name), key) << *name;
    }
    // This reader is stricter than key_from_name: 0xfF, with its digits in mixed case, is accepted
    // there and refused here.
    for (const char* other : {"", "enter", "F0", "F11", "F01", "0x4", "0xfF", "0x4G", "ab", " "}) {
        EXPECT_FALSE(key_of_key_name(other).has_value()) << other;
    }
}

TEST(ParseScript, TypeTakesTheRestOfTheLineAfterOneSpace) {
    // One space after the word is dropped and the other blanks stay, the trailing ones too. Ü
    // becomes the single byte 0x9A.
    EXPECT_EQ(only<TypeLine>("type  Jo  Ü!  ").codes, " Jo  \x9A!  ");
    EXPECT_EQ(only<TypeLine>("type # not a comment").codes.size(), 15U);
    // With its space the line types nothing and is valid; a bare "type" is malformed.
    EXPECT_TRUE(only<TypeLine>("type ").codes.empty());
}

TEST(ParseScript, InspectionLines) {
    EXPECT_EQ(only<SnapLine>("snap board.png").file, "board.png");
    // Row and column may be fractions and the column negative, but the length must be a whole
    // number that is not negative.
    const auto text = only<TextLine>("text 59.5 -1.25 12");
    EXPECT_EQ(text.row, 59.5);
    EXPECT_EQ(text.column, -1.25);
    EXPECT_EQ(text.length, 12);
    // Pixels count from 0, so 639 and 479 are the last ones; cells count from 1, and 80 is the
    // last column.
    const auto pixel = only<PixelLine>("pixel 639 479");
    EXPECT_EQ(pixel.x, 639);
    EXPECT_EQ(pixel.y, 479);
    const auto cell = only<CellLine>("cell 25 80");
    EXPECT_EQ(cell.row, 25);
    EXPECT_EQ(cell.column, 80);
    EXPECT_TRUE(std::holds_alternative<ModeLine>(only_command("mode")));
}

TEST(ParseScript, MalformedLinesAreReportedWithTheirNumbers) {
    const char* bad_lines[] = {
        "Mode",  // commands are written in lower case
        "jump",
        "mode now",
        "clock 2031-02-29 12:00:00",  // no such date
        "clock 2031-03-05 24:00:00",
        "clock 2031-3-5 12:00:00",
        "clock 2031-03-05",
        "wait",
        "wait -1",
        "wait 1s",
        "wait 1.2.3",
        "wait 2000000",
        "key",
        "key Enterr",
        "key Enter 1 2",
        "key Enter -1",
        "key Enter many",
        "type",
        "typex",
        "mines",
        "mines 0",
        "mines 631",
        "mines 3 4 3",
        "mines 1.5",
        "fail open",
        "fail remove 61",
        "fail write 6x",
        "snap",
        "snap a b",
        "text 1 1",
        "text a 1 1",
        "text 1 1 -1",
        "text 1 1 1.5",
        "pixel 640 0",
        "pixel 0 480",
        "pixel -1 0",
        "cell 0 1",
        "cell 1 81",
        "beeps 2",
        "said it",
        "expect-end now",
        "type \xFF",
    };
    for (const char* line : bad_lines) {
        // The wrong line is always the third, after one command and a comment. The error must
        // therefore say 3 while one command is kept, and the beeps behind it must not appear.
        const ParsedScript script = parse_script(std::string("mode\n# a comment\n") + line + "\nbeeps\n");
        ASSERT_TRUE(script.error) << line;
        EXPECT_EQ(script.error->line, 3) << line;
        EXPECT_FALSE(script.error->message.empty());
        EXPECT_EQ(script.lines.size(), 1U) << line;  // read no further than the wrong line
    }
    // Each line within its limits, the whole script not: the line that goes past is wrong.
    for (const char* lines : {"key Down 1000000\nkey Up\n", "wait 600000\ntype x\nwait 400000.000001\n"}) {
        // The limits hold for the sum over the script. The first goes one key press past a
        // million; the second adds up to 1000000.000001 seconds, one microsecond too many, so its
        // third line is the wrong one.
        const ParsedScript script = parse_script(lines);
        ASSERT_TRUE(script.error) << lines;
        EXPECT_EQ(script.error->line, script.lines.back().number + 1) << lines;
    }
}

}  // namespace
}  // namespace sapperon::headless
