/*
 * Runs small programs under the script driver and compares the exit status, the output and the
 * error text with what each script should give. The driver reads the whole script before starting
 * the program, then carries out its lines while the program waits at an empty poll or a pause. A
 * line that queues keys or starts a wait lets the program go on; lines that inspect the screen,
 * the beeps or the spoken phrases print at once. When the lines run out, a program that is still
 * waiting is stopped by unwinding its stack, so many programs here loop without an end.
 */
#include "platform/headless/script_driver.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "platform/failure.hpp"
#include "platform/keys.hpp"
#include "platform/vga_fonts.hpp"
#include "tests/support/temp_directory.hpp"

namespace sapperon::headless {
namespace {

// In these tests status 0 means that the script ran through, 1 that the run failed on the way, and
// 2 that the script was refused or its mines did not fit the game.
struct Outcome {
    int status;
    std::string output;
    std::string errors;
};

// The expected error texts begin with the name given here, t.script. A directory is passed by the
// tests whose programs or scripts touch files.
Outcome run(const std::string& script, const ProgramFunction& program, const std::string& directory = {}) {
    std::ostringstream output;
    std::ostringstream errors;
    const int status = run_script(script, "t.script", program, output, errors, directory);
    return {status, output.str(), errors.str()};
}

// Shows every key it reads on row 1 of the text screen ("^H" for an extended key)
// until Esc.
void echo_keys(Platform& platform) {
    // Moves on by the length of what was shown, so an extended key takes two columns.
    int column = 1;
    for (;;) {
        const std::string key = platform.poll_key();
        if (key.empty()) continue;
        if (key == keys::esc) return;
        std::string shown = key;
        if (keys::is_extended(key)) shown[0] = '^';
        platform.text().write(1, column, shown, 15, 0);
        column += static_cast<int>(shown.size());
    }
}

// Waits for Esc, doing nothing else.
void until_esc(Platform& platform) {
    while (platform.poll_key() != keys::esc) {
    }
}

TEST(ScriptDriver, HandsTheProgramKeysAndTextOnePerPoll) {
    // The first five keys fill columns 1 to 6, as Up shows as ^H. The three keys of code 0x41 then
    // land in columns 7 to 9, and the fourth column read is still blank.
    const Outcome outcome = run("key a\nkey Up\ntype b c\ntext 1 1 6\nkey 0x41 3\ntext 1 7 4\n", echo_keys);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, "a^Hb c\nAAA \n");
    EXPECT_EQ(outcome.errors, "");
}

TEST(ScriptDriver, StopsAWaitingProgramWhenTheScriptIsUsedUp) {
    bool unwound = false;
    const Outcome outcome = run("key x\n", [&](Platform& platform) {
        // The script has no Esc, so echo_keys cannot return by itself; the flag is set only if the
        // driver leaves the program through its destructors.
        struct Guard {
            bool& unwound;
            ~Guard() { unwound = true; }
        } guard{unwound};
        echo_keys(platform);
    });
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(unwound);
}

TEST(ScriptDriver, ExitStatusesAtTheProgramsEnd) {
    struct Case {
        const char* script;
        int status;
        const char* output;
        const char* errors;
    };
    // Once the program has ended, lines that inspect still work, but a line that would feed it
    // keys or time is an error, and the lines after it are not run. In the last case the program
    // still waits, so expect-end fails; comment lines count in the line number, and the indent is
    // dropped from the quoted line.
    const Case cases[] = {
        {"key Esc\nexpect-end\nmode\n", 0, "text\n", ""},
        {"key Esc\n", 0, "", ""},
        {"key Esc\nmode\nkey a\nmode\n", 1, "text\n", "t.script:3: the program has ended (key a)\n"},
        {"key Esc\ntype ab\n", 1, "", "t.script:2: the program has ended (type ab)\n"},
        {"key Esc\nwait 1\n", 1, "", "t.script:2: the program has ended (wait 1)\n"},
        {"mode\n# waiting\n  expect-end\nmode\n", 1, "text\n", "t.script:3: the program has not ended (expect-end)\n"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.script, until_esc);
        EXPECT_EQ(outcome.status, c.status) << c.script;
        EXPECT_EQ(outcome.output, c.output) << c.script;
        EXPECT_EQ(outcome.errors, c.errors) << c.script;
    }
}

TEST(ScriptDriver, AProgramThatEndsAtOnceCanStillBeInspected) {
    // The program never polls or pauses, so the script's first line runs after it has returned and
    // sees the mode and the beep it left behind. An order to fail is still accepted then, though
    // nothing is left to use it.
    const Outcome outcome = run("mode\nbeeps\nfail open 61\nexpect-end\n", [](Platform& platform) {
        platform.set_mode(VideoMode::graphics);
        platform.beep();
    });
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, "graphics\n1\n");
}

TEST(ScriptDriver, AMalformedScriptRunsNothing) {
    bool ran = false;
    // The first mode line is correct but prints nothing, because the whole script is parsed before
    // any line is carried out.
    const Outcome outcome = run("mode\nkey Return\nmode\nwait x\n", [&](Platform&) { ran = true; });
    EXPECT_EQ(outcome.status, 2);
    EXPECT_FALSE(ran);
    EXPECT_EQ(outcome.output, "");
    // The first wrong line alone is told.
    EXPECT_EQ(outcome.errors, "t.script:2: no such key: \"Return\"\n");
}

// A script is a file from outside: what it says reaches the terminal escaped,
// and a file that is no script is refused in one line before it is parsed.
TEST(ScriptDriver, AHostileScriptIsRefusedInOneEscapedLine) {
    struct Case {
        std::string script;
        std::string errors;
    };
    // Over 2000 bytes of plain text put the bad bytes too far in for the check that refuses files
    // which are not text, so they reach the parser and its messages have to escape them.
    const std::string late = "mode\n# " + std::string(2000, '-') + "\n";
    const Case cases[] = {
        {late + "key \x1b]0;PWNED\x07\x1b[2J\n", "t.script:3: no such key: \"\\x1B]0;PWNED\\x07\\x1B[2J\"\n"},
        // a C1 control and a byte of no character escaped, a printable character kept
        {late + "k\xC2\x9B"
                "2J\xFF\xC3\xA9 x\n",
         "t.script:3: unknown command \"k\\xC2\\x9B2J\\xFF\xC3\xA9\"\n"},
        {"\x1b]0;PWNED\x07\n", "t.script:1: this is not a script: byte 1 is \\x1B, not text\n"},
        {"GIF89a\x80\x02\xe0\x01", "t.script:1: this is not a script: byte 8 is \\x02, not text\n"},
        {"mode\n\nbeeps\x1b", "t.script:3: this is not a script: byte 12 is \\x1B, not text\n"},
        {std::string(max_script_bytes + 1, '#'), "t.script:1: a script is at most 4 MB; this file is larger\n"},
    };
    for (const Case& c : cases) {
        bool ran = false;
        const Outcome outcome = run(c.script, [&](Platform&) { ran = true; });
        EXPECT_EQ(outcome.status, 2);
        EXPECT_FALSE(ran);
        EXPECT_EQ(outcome.errors, c.errors);
    }
}

TEST(ScriptDriver, OutputThatCannotBeWrittenEndsTheRunWithStatusOne) {
    std::ostream unwritable(nullptr);  // every write fails, as on a full disk
    std::ostringstream errors;
    // Counts the polls that came back without Enter; the poll in which the driver stops the
    // program does not come back.
    int polls = 0;
    const int status = run_script(
        "mode\nkey Enter\nmode\n", "t.script",
        [&](Platform& p) {
            while (p.poll_key() != keys::enter) ++polls;
        },
        unwritable, errors);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors.str(), "t.script: cannot write the output\n");
    EXPECT_EQ(polls, 0);  // stopped at the first line that could not be written
}

TEST(ScriptDriver, SetUpLinesAtTheTopTakeEffectBeforeTheProgramStarts) {
    sapperon::testing::TempDirectory directory;
    // The program reads the clock, opens its file and takes the mines before its first poll, so
    // the first three lines must have worked by then. What it writes is 24 characters long, and
    // the 30 columns read end in six blanks.
    const Outcome outcome = run(
        "clock 2031-12-31 23:59:58\nfail open 76\nmines 4 3\ntext 1 1 30\n",
        [](Platform& platform) {
            std::string seen = platform.date_text();
            seen += " ";
            seen += platform.time_text();
            try {
                platform.files().open("SAPPERON.HIG");
            } catch (const Failure& failure) {
                seen += ' ';
                seen += std::to_string(failure.number);
            }
            seen += ' ';
            // The game asks for two mines because the script fixes two; any other count would stop
            // the run.
            seen += std::to_string(platform.take_fixed_mines(2, 81)->at(0));
            platform.text().write(1, 1, seen, 7, 0);
            until_esc(platform);
        },
        directory.path());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, "12-31-2031 23:59:58 76 4      \n");
    // The ordered failure came before the real open, which would have created the file.
    EXPECT_FALSE(std::filesystem::exists(directory / "SAPPERON.HIG"));
}

TEST(ScriptDriver, AClockLineLaterOnSetsTheClockAtOnce) {
    const Outcome outcome = run("clock 2040-01-02 03:04:05\nkey a\ntext 1 1 19\n", [](Platform& platform) {
        while (platform.poll_key().empty()) {
        }
        platform.text().write(1, 1, platform.date_text() + " " + platform.time_text(), 7, 0);
        until_esc(platform);
    });
    EXPECT_EQ(outcome.output, "01-02-2040 03:04:05\n");
}

TEST(ScriptDriver, AWaitLetsTimePassInStepsWithAnEmptyPollBetween) {
    std::vector<double> seen;  // the clock at every empty poll, in milliseconds after noon
    const Outcome outcome = run("wait 0.025\nmode\nwait 2\n", [&](Platform& platform) {
        for (;;) {
            if (platform.poll_key().empty()) {
                // Rounded to whole milliseconds, because the seconds are a double and are compared
                // for equality below.
                seen.push_back(std::round((platform.seconds_since_midnight() - 43200) * 1000));
            }
        }
    });
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, "text\n");
    // The first wait gives three empty polls, at 10, 20 and 25 ms. The next poll prints the mode,
    // starts the second wait and already makes its first step, to 35 ms; 2 seconds in steps of 10
    // ms make 200 polls and end at 2025.
    ASSERT_EQ(seen.size(), 3U + 200U);
    EXPECT_EQ(std::vector<double>(seen.begin(), seen.begin() + 4), (std::vector<double>{10, 20, 25, 35}));
    EXPECT_EQ(seen.back(), 2025);
}

TEST(ScriptDriver, APauseEndsBeforeTheLineThatLetsTheProgramOnTakesEffect) {
    // At the pause the first two lines see "before" and an empty second row. The key line lets the
    // program on, but the pause first runs its full 3 seconds, so the time written is 12:00:03.
    // The remaining lines wait for the next empty poll, when both keys have been shown over
    // "before", giving "aafore".
    const auto program = [](Platform& platform) {
        platform.text().write(1, 1, "before", 7, 0);
        platform.pause(3);
        platform.text().write(2, 1, platform.time_text(), 7, 0);
        echo_keys(platform);
    };
    // Both keys queued at the pause stay queued for the polls after it.
    Outcome outcome = run("text 1 1 6\ntext 2 1 8\nkey a 2\ntext 1 1 6\ntext 2 1 8\n", program);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, "before\n        \naafore\n12:00:03\n");

    // Here a wait is the line that ends the pause, and the keys typed after it are read by the
    // polls that follow.
    outcome = run("wait 1.5\ntype xy\ntext 1 1 2\n", [](Platform& platform) {
        platform.pause(3);
        platform.text().write(2, 1, platform.time_text(), 7, 0);
        echo_keys(platform);
    });
    EXPECT_EQ(outcome.output, "xy\n");
}

TEST(ScriptDriver, TheClockAfterAPauseAndAWait) {
    // The wait starts after the pause has run out and is not counted as part of it: 3 and 1.5
    // seconds make 12:00:04.5, shown without the fraction.
    const Outcome outcome = run("wait 1.5\nkey a\ntext 1 1 8\n", [](Platform& platform) {
        platform.pause(3);
        while (platform.poll_key().empty()) {
        }
        platform.text().write(1, 1, platform.time_text(), 7, 0);
        until_esc(platform);
    });
    EXPECT_EQ(outcome.output, "12:00:04\n");
}

TEST(ScriptDriver, InspectsTheTextScreen) {
    // A cell prints its code, foreground, background and blink. Foreground 31 is 16 + 15, so it
    // gives colour 15 with blink on; the attribute 0x1E gives foreground 14 on background 1. Code
    // 0 reads as a space. Asking for a pixel in text mode prints an error line, yet the run goes
    // on and ends with status 0.
    const Outcome outcome = run("cell 2 3\ncell 2 4\ntext 2 2 4\npixel 0 0\nmode\n", [](Platform& platform) {
        platform.text().write(2, 3, "\xDC", 31, 4);
        platform.text().put(2, 4, TextCellContent{0, 0x1E});
        until_esc(platform);
    });
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, "220 15 4 1\n0 14 1 0\n ▄  \nerror: wrong mode\ntext\n");
}

TEST(ScriptDriver, InspectsTheGraphicsScreen) {
    // The characters are drawn from pixel (16, 8), which is row 2, column 3 in cells of 8 by 8.
    // Here it is the cell line that does not fit the mode.
    const Outcome outcome = run("pixel 16 8\npixel 0 0\ncell 1 1\ntext 2 3 3\nmode\n", [](Platform& platform) {
        platform.set_mode(VideoMode::graphics);
        const std::string text = "H\xDF";
        for (std::size_t k = 0; k < text.size(); ++k) {
            for (int row = 0; row < 8; ++row) {
                for (int column = 0; column < 8; ++column) {
                    const auto bits = font_8x8_row(static_cast<std::uint8_t>(text[k]), row);
                    // The highest bit of a font row is its leftmost pixel: column 0 tests bit 7
                    // and column 7 tests bit 0.
                    if ((bits >> (7 - column)) & 1)
                        platform.graphics().plot(16 + 8 * static_cast<int>(k) + column, 8 + row, 12);
                }
            }
        }
        until_esc(platform);
    });
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, "12\n0\nerror: wrong mode\nH▀ \ngraphics\n");
}

// The width and height in a PNG file's header.
std::pair<int, int> png_size(const std::string& path) {
    const auto bytes = sapperon::testing::file_bytes(path);
    // The height ends at byte 23, so 24 bytes are needed. A shorter file or one without the PNG
    // letters gives 0 by 0, which equals neither expected size.
    if (bytes.size() < 24 || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G') return {0, 0};
    const auto word = [&](std::size_t at) {
        // PNG stores numbers with the highest byte first: 640 is 0, 0, 2, 128, and 2 * 256 + 128 =
        // 640.
        return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    };
    return {word(16), word(20)};
}

TEST(ScriptDriver, SnapsBothModes) {
    sapperon::testing::TempDirectory directory;
    // The first picture is taken while the program waits in text mode; key g then makes it switch
    // before the second. The names are relative to the directory given to the run.
    const Outcome outcome = run(
        "snap text.png\nkey g\nsnap graphics.png\n",
        [](Platform& platform) {
            while (platform.poll_key().empty()) {
            }
            platform.set_mode(VideoMode::graphics);
            until_esc(platform);
        },
        directory.path());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(png_size(directory / "text.png"), std::make_pair(640, 400));
    EXPECT_EQ(png_size(directory / "graphics.png"), std::make_pair(640, 480));

    // A picture that cannot be written ends the run, so the mode line after it prints nothing.
    const Outcome failed = run("snap no/such/place.png\nmode\n", until_esc, directory.path());
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.errors.find("t.script:1: cannot write"), std::string::npos) << failed.errors;
    EXPECT_EQ(failed.output, "");
}

TEST(ScriptDriver, CountsBeeps) {
    // The second beeps line is reached at the first empty poll, when all three keys have been
    // read.
    const Outcome outcome = run("beeps\nkey a 3\nbeeps\n", [](Platform& platform) {
        for (;;) {
            if (!platform.poll_key().empty()) platform.beep();
        }
    });
    EXPECT_EQ(outcome.output, "0\n3\n");
}

// Each said prints the phrases since the previous one, in order: an empty line
// when there were none; what was said before a pause is printed at the pause.
TEST(ScriptDriver, SaidPrintsThePhrasesSinceTheLastOne) {
    // The first said runs at the pause and finds "ready". The second finds both phrases for key a
    // and joins them with " / ". The third has nothing new, and neither has the last, since the
    // program says nothing for key b.
    const Outcome outcome = run("said\nkey a\nsaid\nsaid\nkey b\nsaid\n", [](Platform& platform) {
        platform.say("ready", Urgency::polite);
        platform.pause(1);
        for (;;) {
            const std::string key = platform.poll_key();
            if (key == "a") platform.say("first, a", Urgency::polite);
            if (key == "a") platform.say("mine! game lost", Urgency::urgent);
        }
    });
    EXPECT_EQ(outcome.output, "ready\nfirst, a / mine! game lost\n\n\n");
}

TEST(ScriptDriver, MinesThatDoNotFitTheGameStopTheRunWithStatusTwo) {
    const auto program = [](Platform& platform) {
        while (platform.poll_key().empty()) {
        }
        // The mines are checked when the game takes them, not when the script is parsed. A wrong
        // count therefore stops the run in the middle, after the first mode line has printed, and
        // the message names the line that fixed them.
        const auto mines = platform.take_fixed_mines(10, 81);
        platform.text().write(1, 1, mines ? std::to_string(mines->size()) : "random", 7, 0);
        until_esc(platform);
    };
    Outcome outcome = run("mode\nmines 1 2 3\nkey Enter\nmode\n", program);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.output, "text\n");
    EXPECT_EQ(outcome.errors, "t.script:2: mines gives 3 cells, but the game has 10 mines\n");

    outcome = run("mines 1 2 3 4 5 6 7 8 9 10\nkey Enter\ntext 1 1 2\n", program);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, "10\n");
    // With no mines line the program gets no value and would place its mines at random.
    outcome = run("key Enter\ntext 1 1 6\n", program);
    EXPECT_EQ(outcome.output, "random\n");
}

TEST(ScriptDriver, OrderedFailuresReachTheProgramsFileOperations) {
    sapperon::testing::TempDirectory directory;
    const auto program = [](Platform& platform) {
        auto file = platform.files().open("SAPPERON.HIG");
        int row = 1;
        for (;;) {
            const std::string key = platform.poll_key();
            if (key.empty()) continue;
            std::string result = "ok";
            try {
                if (key == "w") file->write(1, std::vector<Record>(1));
                if (key == "r") {
                    Record record{};
                    file->read(1, record);
                }
                if (key == "d") platform.files().remove("SAPPERON.HIG");
            } catch (const Failure& failure) {
                result = std::to_string(failure.number);
            }
            // One row for each key, so the script can read the results in the order of the keys.
            platform.text().write(row++, 1, result, 7, 0);
        }
    };
    // The write fails with 61 and closes the file. The ordered read failure still comes first on
    // the closed file, giving 72, and the read and write after it give 52. The first delete uses
    // its order, giving 70, and the second really removes the file.
    const Outcome outcome =
        run("fail write 61\nfail read 72\nkey w\nkey r\nkey r\nkey w\nfail delete 70\ntype dd\n"
            "text 1 1 2\ntext 2 1 2\ntext 3 1 2\ntext 4 1 2\ntext 5 1 2\ntext 6 1 2\n",
            program, directory.path());
    EXPECT_EQ(outcome.status, 0);
    // After the disk ran full the file is closed: 52 for the operations on it.
    EXPECT_EQ(outcome.output, "61\n72\n52\n52\n70\nok\n");
    EXPECT_FALSE(std::filesystem::exists(directory / "SAPPERON.HIG"));
}

TEST(ScriptDriver, AProgramThatStopsWithAnErrorGivesStatusOne) {
    Outcome outcome = run("mode\n", [](Platform&) { throw std::runtime_error("broken"); });
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors, "t.script: the program stopped with an error: broken\n");
    // A Failure is reported with its number in front of its text, other exceptions with their text
    // alone.
    outcome = run("mode\n", [](Platform&) { throw Failure(5, "something"); });
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors, "t.script: the program stopped with failure 5 (something (failure 5))\n");
}

}  // namespace
}  // namespace sapperon::headless
