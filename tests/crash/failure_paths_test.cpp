// Every failure the file layer can produce, at every moment the game touches its
// highscore file: a disk failure is reported and the game goes on without
// highscores, any other failure ends it after a key, a second failure ends it at
// once, and a file that was whole before the failure is whole after it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/failure.hpp"
#include "platform/keys.hpp"
#include "scores/highscore_file.hpp"
#include "shell/run_program.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace sapperon::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Remembers row 6 of the title screen whenever the program pauses or beeps there.
class ReportPlatform : public ShellPlatform {
public:
    std::vector<std::string> report_rows;
    void pause(double seconds) override {
        remember();
        ShellPlatform::pause(seconds);
    }
    void beep() override {
        remember();
        ShellPlatform::beep();
    }

private:
    void remember() {
        if (mode() == VideoMode::text) report_rows.push_back(text_row(text(), 6, 2, 55));
    }
};

enum class Start { no_file, whole_file };

struct Moment {
    const char* name;
    Start start;
    const char* op;     // the kind of file operation that fails
    const char* where;  // when: "start-up", "tables" or "new highscore"
};

const Moment moments[] = {
    {"StartUpOpensANewFile", Start::no_file, "open", "start-up"},
    {"StartUpOpensTheFile", Start::whole_file, "open", "start-up"},
    {"StartUpReadsRecord1", Start::whole_file, "read", "start-up"},
    {"StartUpWritesTheDefaults", Start::no_file, "write", "start-up"},
    {"StartUpRewritesRecord48", Start::whole_file, "write", "start-up"},
    {"TablesCloseTheFile", Start::whole_file, "close", "tables"},
    {"TablesOpenTheFile", Start::whole_file, "open", "tables"},
    {"TablesReadARecord", Start::no_file, "read", "tables"},
    {"NewHighscoreOpensTheFile", Start::whole_file, "open", "new highscore"},
    {"NewHighscoreReadsTheTable", Start::no_file, "read", "new highscore"},
    {"NewHighscoreSavesTheBlock", Start::whole_file, "write", "new highscore"},
};

const int numbers[] = {61, 68, 70, 71, 72, 75, 76, 5, 57};

Bytes whole_file() {
    Bytes bytes;
    for (int n = 1; n <= highscore_record_count; ++n) {
        HighscoreRecord record;
        record.time.set(n % 16 == 0 ? "9999" : std::to_string(100 + n));
        record.name.set("Keeper " + std::to_string(n));
        record.date.set("24.12.2029");
        record.clock.set("08:15:00");
        const Record r = encode_highscore_record(record);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    return bytes;
}

class FailurePaths : public ::testing::TestWithParam<std::tuple<Moment, int, bool>> {
protected:
    ReportPlatform platform;
    Program program{platform};
    MemoryFileSystem& files = platform.file_system;
    std::optional<Bytes> before_failure;  // the file just before the failing operation
    bool file_existed_before = false;

    void fail_now(const char* op, int number) {
        file_existed_before = files.holds(highscore_file_name);
        if (file_existed_before) before_failure = files.bytes(highscore_file_name);
        files.fail_next(op, number);
    }
};

TEST_P(FailurePaths, AreReportedAndLeaveAWholeFileWhole) {
    const auto& [moment, number, second_failure] = GetParam();
    const bool disk = is_disk_failure(number);
    if (moment.start == Start::whole_file) files.bytes(highscore_file_name) = whole_file();
    const std::string where = moment.where;
    const char* const op = moment.op;
    const int failing_number = number;
    const auto fail = [&] { fail_now(op, failing_number); };

    // Keys up to the failing moment.
    if (where == "start-up") {
        fail();
    } else if (where == "tables") {
        platform.press(keys::down, 2);
        platform.queue_action("fail", fail);
        platform.press(keys::enter);
    } else {
        platform.fixed_mines = std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        platform.press(keys::enter);    // START GAME
        platform.press(keys::down, 8);  // to the bottom row
        platform.press(keys::enter);    // opens all but the mines: won
        if (std::string(moment.op) == "write") {
            platform.press(keys::space);  // leaves the won board
            platform.type("Winner");
            platform.queue_action("fail", fail);
            platform.press(keys::enter);  // the name is in: the block is saved
        } else {
            platform.queue_action("fail", fail);
            platform.press(keys::space);  // leaves the won board: the file is read
        }
    }
    // Every key from here on is read after the failure.
    // After the report: HIGHSCORES in the main menu, then a key the tables would take.
    platform.press(keys::down, 2);
    platform.press(keys::enter);
    platform.press("x");
    if (second_failure) platform.queue_action("second", [] { throw Failure(failure_number::out_of_memory); });
    platform.press(keys::esc);

    ::testing::internal::CaptureStderr();
    bool ran_out = false;
    try {
        run_screens(program, Screen::start_up);
    } catch (const OutOfKeys&) {
        ran_out = true;
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();

    ASSERT_FALSE(platform.report_rows.empty()) << "nothing was reported";
    const std::string report = platform.report_rows.back();
    if (disk) {
        EXPECT_EQ(report, "DISC ERROR .......: NUMBER " + std::to_string(number) + " - NO HIGHSCORES SHOWN!   ");
        EXPECT_TRUE(program.highscores.disabled);
        EXPECT_EQ(platform.beeps, 0);
        if (second_failure) {
            EXPECT_FALSE(ran_out) << "the second failure did not end the program";
            EXPECT_EQ(errors, "SAPPERON STOPPED: OUT OF MEMORY (ERROR 7)\n");
            EXPECT_EQ(platform.mode(), VideoMode::text);
        } else {
            // The menu took Down, Down, Enter on HIGHSCORES, which did nothing, and "x".
            EXPECT_TRUE(ran_out);
            EXPECT_EQ(platform.mode(), VideoMode::graphics);
            EXPECT_EQ(program.menu_selection, 2) << "the highscore tables were shown";
            EXPECT_TRUE(errors.empty()) << errors;
        }
    } else {
        EXPECT_EQ(report, ("UNKNOWN ERROR ....: NUMBER " + std::to_string(number)).append(55 - 28 - (number > 9), ' '));
        EXPECT_EQ(platform.beeps, 1);
        EXPECT_FALSE(program.highscores.disabled);
        // One key (the first Down) ends the program.
        EXPECT_FALSE(ran_out);
        EXPECT_EQ(platform.keys.size(), 4U);
        EXPECT_EQ(platform.mode(), VideoMode::text);
    }

    // What the failure found is what is left, except a file that this run created
    // and could not fill when the disk was full.
    const bool left = files.holds(highscore_file_name);
    if (number == failure_number::disk_full && !before_failure && moment.start == Start::no_file &&
        where == "start-up") {
        // Failing at the open, nothing was created; failing at the write, the
        // unfinished new file is gone.
        EXPECT_FALSE(left);
    } else if (before_failure && before_failure->size() >= record_size) {
        ASSERT_TRUE(left) << "a whole file was lost";
        EXPECT_EQ(files.bytes(highscore_file_name), *before_failure) << "a whole file was changed";
    }
}

std::string case_name(const ::testing::TestParamInfo<FailurePaths::ParamType>& info) {
    const auto& [moment, number, second] = info.param;
    return std::string(moment.name) + "_" + std::to_string(number) + (second ? "_ThenASecondFailure" : "");
}

// Every moment with every number; after a disk failure also a second failure.
std::vector<FailurePaths::ParamType> cases() {
    std::vector<FailurePaths::ParamType> all;
    for (const Moment& moment : moments)
        for (const int number : numbers) {
            all.emplace_back(moment, number, false);
            if (is_disk_failure(number)) all.emplace_back(moment, number, true);
        }
    return all;
}

INSTANTIATE_TEST_SUITE_P(EveryMomentAndNumber, FailurePaths, ::testing::ValuesIn(cases()), case_name);

}  // namespace
}  // namespace sapperon::testing
