// The start-up, the disk check and the failure handler.
#include "shell/start_up.hpp"

#include <gtest/gtest.h>

#include "scores/highscore_file.hpp"
#include "shell/error_report.hpp"
#include "shell/run_program.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace sapperon::testing {
namespace {

using StartUp = ShellTest;

TEST_F(StartUp, FirstStartReportsBothOkLinesPausesAndSwitchesToGraphics) {
    // Settings unlike the defaults show that start_up() sets the 9 x 9 board with 10 mines itself.
    program.game.settings = GameSettings{20, 20, 50, Level::custom};

    start_up(program);

    EXPECT_EQ(program.game.settings.width, 9);
    EXPECT_EQ(program.game.settings.height, 9);
    EXPECT_EQ(program.game.settings.mines, 10);
    EXPECT_FALSE(program.highscores.disabled);
    EXPECT_EQ(platform.mode(), VideoMode::graphics);
    EXPECT_DOUBLE_EQ(platform.paused, 3.0);
    EXPECT_EQ(platform.beeps, 0);
    // The text screen stays behind the graphics screen as it was left.
    const TextScreen& text = platform.text();
    EXPECT_EQ(text_row(text, 6, 1, 24), " TESTING DISC .....: OK ");
    EXPECT_EQ(text_row(text, 7, 1, 24), " NOW LOADING ......: OK ");
    // Both finished lines are bright white on black, and the blinking used during the check is
    // gone.
    for (int row : {6, 7}) {
        EXPECT_EQ(text.cell(row, 2).foreground(), 15);
        EXPECT_EQ(text.cell(row, 2).background(), 0);
        EXPECT_FALSE(text.cell(row, 2).blink());
    }
    EXPECT_EQ(text.cell(1, 30).code, 'S');
}

TEST_F(StartUp, SeedsTheRandomNumbersFromTheClock) {
    platform.set_clock(13, 14, 15);
    start_up(program);
    Random expected;
    // The seed is the seconds since midnight: 46800 + 840 + 15 = 47655. Comparing the first number
    // drawn also shows that start_up() takes none after seeding.
    expected.seed(13 * 3600 + 14 * 60 + 15);
    EXPECT_EQ(platform.random().next(), expected.next());
}

// While the disk is checked the screen shows the blinking line, and a backend
// has been told to show it (with the title) before the file is opened.
TEST(StartUpDiskCheck, ShowsTheTitleAndBlinksWhileTheFileIsOpened) {
    // Copies row 6 at the moment of the open, since the OK line later replaces that text. The
    // screen pointer must be set before start_up(), because open() reads through it.
    struct WatchingFiles : MemoryFileSystem {
        const TextScreen* screen = nullptr;
        std::string seen;
        bool blinking = false;
        std::unique_ptr<RecordFile> open(const std::string& name) override {
            seen = text_row(*screen, 6, 2, 16);
            blinking = screen->cell(6, 2).blink() && screen->cell(6, 2).foreground() == 15;
            return MemoryFileSystem::open(name);
        }
    };
    // Hands the program the watching file system instead of the usual one, so every check on the
    // file below must ask that one.
    struct WatchingPlatform : ShellPlatform {
        WatchingFiles watching;
        std::string shown;  // the title's first letters and row 6, when the screen was shown first
        FileSystem& files() override { return watching; }
        void show_screen() override {
            // Only a showing that comes before the open is noted. If the file were opened first,
            // seen would be filled, shown would stay empty and the test would fail.
            if (shown.empty() && watching.seen.empty())
                shown = text_row(text(), 1, 30, 8) + "|" + text_row(text(), 6, 2, 16);
        }
    } platform;
    platform.watching.screen = &platform.text();
    Program program(platform);

    start_up(program);
    EXPECT_EQ(platform.watching.seen, "TESTING DISC ...");
    EXPECT_TRUE(platform.watching.blinking);
    EXPECT_EQ(platform.shown, "SAPPERON|TESTING DISC ...");
    // With no file there before, the start-up must create one of full size: 48 x 128 = 6144 bytes.
    EXPECT_EQ(platform.watching.bytes(highscore_file_name).size(), 48U * 128U);
}

// The report line of every disk failure, through the whole start-up.
TEST_F(StartUp, DiskFailureOfTheOpenIsReportedAndTheGameGoesOnWithoutHighscores) {
    for (int number : {61, 68, 70, 71, 72, 75, 76}) {
        SCOPED_TRACE(number);
        ShellPlatform platform;
        Program program(platform);
        platform.file_system.fail_next("open", number);

        // The menu runs out of keys once it is reached.
        EXPECT_THROW(run_screens(program, Screen::start_up), OutOfKeys);

        const TextScreen& text = platform.text();
        const std::string line = "DISC ERROR .......: NUMBER " + std::to_string(number) + " - NO HIGHSCORES SHOWN!";
        // The 52 characters of the line with one blank before and two after make the 55 that are
        // read.
        EXPECT_EQ(text_row(text, 6, 1, 55), " " + line + "  ");
        EXPECT_FALSE(text.cell(6, 2).blink());
        EXPECT_EQ(text.cell(6, 2).foreground(), 15);
        // No OK line on row 6; the loading line below the report.
        EXPECT_EQ(text_row(text, 7, 1, 24), " NOW LOADING ......: OK ");
        EXPECT_TRUE(program.highscores.disabled);
        EXPECT_EQ(program.highscores.file, nullptr);
        EXPECT_EQ(platform.mode(), VideoMode::graphics);
        EXPECT_DOUBLE_EQ(platform.paused, 3.0);
        EXPECT_EQ(platform.beeps, 0);
    }
}

TEST_F(StartUp, UnknownFailureBeepsWaitsForAKeyAndEnds) {
    for (int number : {5, 57, 0, -3}) {
        SCOPED_TRACE(number);
        ShellPlatform platform;
        Program program(platform);
        // The number is recorded by hand and the report called alone, so no disk check plays a
        // part and any number can be tried.
        program.failure.recorded = number;
        platform.press("");
        platform.press("");
        platform.press("x");

        EXPECT_EQ(error_report(program), ReportEnd::program_end);

        const TextScreen& text = platform.text();
        // A number that is not negative is printed with a blank where the minus would be: "NUMBER
        // 57", but "NUMBER-3".
        const std::string number_text = number < 0 ? std::to_string(number) : " " + std::to_string(number);
        const std::string line = "UNKNOWN ERROR ....: NUMBER" + number_text;
        EXPECT_EQ(text_row(text, 6, 2, static_cast<int>(line.size()) + 1), line + " ");
        EXPECT_EQ(text.cursor_row(), 6);
        // The cursor rests right behind the number: for 5 the line has 28 characters from column
        // 2, so the cursor is at column 30.
        EXPECT_EQ(text.cursor_column(), 2 + static_cast<int>(line.size()));
        EXPECT_EQ(text_row(text, 7, 1, 24), std::string(24, ' '));
        EXPECT_EQ(text.cell(1, 30).code, 'S');
        EXPECT_EQ(platform.beeps, 1);
        // Two empty polls and the "x" make three: the report must go on polling until a real key
        // comes, and take no key after it.
        EXPECT_EQ(platform.polls, 3);
        EXPECT_TRUE(platform.keys.empty());
        EXPECT_EQ(platform.mode(), VideoMode::text);
        EXPECT_DOUBLE_EQ(platform.paused, 0);
        // Unlike the disk failures, an unknown one ends the program and leaves the highscores
        // enabled.
        EXPECT_FALSE(program.highscores.disabled);
    }
}

TEST_F(StartUp, UnknownFailureOfTheDiskCheckEndsTheProgram) {
    files.fail_next("open", 5);
    platform.press("x");
    // Must return normally: the unknown failure ends the program without an exception reaching the
    // caller.
    run_program(platform);
    EXPECT_EQ(text_row(platform.text(), 6, 2, 28), "UNKNOWN ERROR ....: NUMBER 5");
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_EQ(platform.mode(), VideoMode::text);
}

// A report closes the highscore file, whatever its close says.
TEST_F(StartUp, ReportClosesTheOpenFileQuietly) {
    program.highscores.file = files.open(highscore_file_name);
    files.fail_next("close", 70);
    program.failure.recorded = 72;
    EXPECT_EQ(error_report(program), ReportEnd::main_menu);
    EXPECT_EQ(program.highscores.file, nullptr);
    // No close failure left waiting means that it was used: the file was closed, and the failure
    // of that close did not change the report's result.
    EXPECT_EQ(files.pending(headless::FileOperation::close), 0U);
}

// Disk full: only a file this run created is removed.
struct DiskFullCase {
    // The file goes only when it was new, the failure is 61 and the delete works; changing any one
    // of these keeps it.
    bool file_was_new;
    int failure;
    bool delete_fails;
    bool file_kept;
};

TEST_F(StartUp, DiskFullRemovesOnlyAFileThisRunCreated) {
    const DiskFullCase cases[] = {
        {true, 61, false, false},
        {false, 61, false, true},  // the player's own highscores stay
        {true, 70, false, true},   // only a full disk removes anything
        {true, 61, true, true},    // a failed removal is no new failure
    };
    for (const DiskFullCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.file_was_new << " " << c.failure << " " << c.delete_fails);
        ShellPlatform platform;
        Program program(platform);
        // The file is put there first so that there is something to remove. Whether it counts as
        // new is then set by hand, apart from how it came to exist.
        platform.file_system.bytes(highscore_file_name) = std::vector<std::uint8_t>(300, 'x');
        program.highscores.file = platform.file_system.open(highscore_file_name);
        program.highscores.file_was_new = c.file_was_new;
        program.failure.recorded = c.failure;
        if (c.delete_fails) platform.file_system.fail_next("delete", 75);

        EXPECT_EQ(error_report(program), ReportEnd::main_menu);
        EXPECT_EQ(platform.file_system.holds(highscore_file_name), c.file_kept);
        EXPECT_TRUE(program.highscores.disabled);
        EXPECT_EQ(program.highscores.file, nullptr);
    }
}

// The same rule through the real start-up: the file system begins without the file, so the open
// creates it, the first write fails with 61, and the report removes it again.
TEST_F(StartUp, DiskFullWhileWritingTheDefaultRecordsRemovesTheNewFile) {
    files.fail_next("write", 61);
    EXPECT_THROW(run_screens(program, Screen::start_up), OutOfKeys);
    EXPECT_EQ(program.failure.recorded, 61);
    EXPECT_FALSE(files.holds(highscore_file_name));
    EXPECT_EQ(text_row(platform.text(), 6, 2, 52), "DISC ERROR .......: NUMBER 61 - NO HIGHSCORES SHOWN!");
}

TEST_F(StartUp, DiskFullOnAnExistingFileLeavesItAsItWas) {
    // This copy is kept to compare the whole content afterwards, so a file cut short or partly
    // overwritten would be noticed, not only a missing one.
    std::vector<std::uint8_t> bytes(48 * 128, '7');
    files.bytes(highscore_file_name) = bytes;
    files.fail_next("write", 61);
    EXPECT_THROW(run_screens(program, Screen::start_up), OutOfKeys);
    EXPECT_EQ(program.failure.recorded, 61);
    EXPECT_TRUE(program.highscores.disabled);
    EXPECT_EQ(files.bytes(highscore_file_name), bytes);
}

TEST(SecondFailure, MessageNamesTheFailureAndItsNumber) {
    EXPECT_EQ(second_failure_message(61), "SAPPERON STOPPED: DISK FULL (ERROR 61)");
    EXPECT_EQ(second_failure_message(75), "SAPPERON STOPPED: PATH/FILE ACCESS ERROR (ERROR 75)");
    // A number without a name of its own still gives a full message with the number in it.
    EXPECT_EQ(second_failure_message(5), "SAPPERON STOPPED: UNKNOWN ERROR (ERROR 5)");
}

// A failure while the first one is being reported is not trapped again.
TEST_F(StartUp, SecondFailureEndsTheProgramAtOnceWithAPlainMessage) {
    program.failure.recorded = 5;
    // The report for 5 waits for a key, and its poll runs this action, so the second failure
    // strikes while the first is still being reported.
    platform.queue_action("fail", [] { throw Failure(57); });
    platform.press("never read");

    ::testing::internal::CaptureStderr();
    // Must return normally, with the second failure turned into a message and not thrown on.
    run_screens(program, Screen::error_report);
    const std::string errors = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(errors, "SAPPERON STOPPED: DEVICE I/O ERROR (ERROR 57)\n");
    const TextScreen& text = platform.text();
    EXPECT_EQ(platform.mode(), VideoMode::text);
    EXPECT_EQ(text_row(text, 6, 2, 28), "UNKNOWN ERROR ....: NUMBER 5");
    // The message goes on the row below the unfinished report, which stays readable. The last
    // character read is a blank that shows the text ends there.
    EXPECT_EQ(text_row(text, 7, 1, 46), "SAPPERON STOPPED: DEVICE I/O ERROR (ERROR 57) ");
    // The key queued after the action is still there: once the second failure strikes, nothing
    // waits for a key again.
    EXPECT_EQ(platform.keys.size(), 1U);
    EXPECT_EQ(platform.beeps, 1);
}

TEST_F(StartUp, SecondFailureInGraphicsModeEndsInTextMode) {
    // The failed open is reported without a key being needed, so the first poll, which runs the
    // action, comes later in the graphics menu. A second failure is thus final even after the
    // first report is over.
    files.fail_next("open", 70);
    platform.queue_action("fail", [] { throw Failure(7); });
    ::testing::internal::CaptureStderr();
    run_screens(program, Screen::start_up);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "SAPPERON STOPPED: OUT OF MEMORY (ERROR 7)\n");
    EXPECT_EQ(platform.mode(), VideoMode::text);
    // Here the message stands on row 1, not below a report, because the program has to go back
    // from graphics to the text screen first.
    EXPECT_EQ(text_row(platform.text(), 1, 1, 42), "SAPPERON STOPPED: OUT OF MEMORY (ERROR 7) ");
}

}  // namespace
}  // namespace sapperon::testing
