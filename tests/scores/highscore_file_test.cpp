/*
 * Checks what prepare_highscore_file makes of a missing, short, full or failing highscore file,
 * and how single records, time fields and dates are read or formatted. Most tests put bytes into
 * the fake platform's file, run the preparation and compare the bytes it leaves: 48 records of 128
 * bytes, numbered from 1. The failure tests arm one failing operation beforehand and then look at
 * file_was_new, which decides whether the failure report may delete the file.
 */
#include "scores/highscore_file.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/failure.hpp"
#include "scores_fixture.hpp"

namespace sapperon::testing {
namespace {

using namespace std::string_literals;

// The 47 data bytes of an empty place: time (4), name padded to 25, date (10) and time of day (8).
// The other 81 bytes of the 128 are filler.
const std::string default_data = "9999"s + "Noname                   " + "05.03.2031" + "12:00:00";

// A clock that moves on one second every time the game reads it.
class TickingPlatform : public FakePlatform {
public:
    // The clock moves before it is returned, so the first reading is already one second past the
    // start.
    LocalTime read_clock() override {
        advance(1);
        return now;
    }
};

using PrepareTest = ScoresTest;

TEST_F(PrepareTest, FirstStartCreatesFortyEightDefaultRecords) {
    prepare_highscore_file(platform, scores);

    ASSERT_EQ(file().size(), 6144U);
    for (int n = 1; n <= 48; ++n) {
        EXPECT_EQ(data_of(n), default_data) << "record " << n;
        EXPECT_TRUE(filler_is_zero(n)) << "record " << n;
    }
    // The defaults go in as one write, then record 48 once more.
    EXPECT_EQ(platform.file_system.writes(), 2);
    EXPECT_NE(scores.file, nullptr) << "the file stays open";
    EXPECT_FALSE(scores.file_was_new);
}

TEST(PrepareClockTest, EveryDefaultRecordTakesTheDateAndTimeAnew) {
    TickingPlatform platform;
    Highscores scores;
    prepare_highscore_file(platform, scores);

    auto& bytes = platform.file_system.bytes(highscore_file_name);
    auto clock_of = [&](int n) {
        // Record n starts at byte (n - 1) * 128, and its time of day fills bytes 39 to 46 of the
        // record.
        return std::string(bytes.begin() + (n - 1) * 128 + 39, bytes.begin() + (n - 1) * 128 + 47);
    };
    // Each record reads the clock twice: once for its date, once for its time of day.
    EXPECT_EQ(clock_of(1), "12:00:02");
    EXPECT_EQ(clock_of(2), "12:00:04");
    // Two readings a record put record n at 2n seconds: 94 seconds for record 47 is 12:01:34. A
    // rewrite of record 48 that read the clock again would show 12:01:38.
    EXPECT_EQ(clock_of(47), "12:01:34");
    EXPECT_EQ(clock_of(48), "12:01:36") << "the rewrite of record 48 keeps the fields it was written with";
}

TEST_F(PrepareTest, ExistingFullFileKeepsItsRecordsAndRewritesRecord48) {
    make_empty_file();
    put(1, make_record("57", "Ann", "24.12.2029", "08:09:10"));
    put(48, make_record("12", "Junk"));
    // Byte n * 128 - 1 is the last one of record n. The mark must survive in records 1 to 47 and
    // turn to zero in record 48, which is written anew.
    for (int n = 1; n <= 48; ++n) file()[static_cast<std::size_t>(n * 128 - 1)] = 0xAB;  // filler of the old writer
    const auto before = file();

    prepare_highscore_file(platform, scores);

    ASSERT_EQ(file().size(), 6144U);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 47 * 128, file().begin())) << "records 1-47 unchanged";
    EXPECT_EQ(data_of(48), "9999"s + "Ann                      " + "24.12.2029" + "08:09:10")
        << "record 48 is empty, with the other fields of record 1";
    EXPECT_TRUE(filler_is_zero(48));
    EXPECT_EQ(platform.file_system.writes(), 1);
    EXPECT_FALSE(scores.file_was_new);
}

TEST_F(PrepareTest, FileShorterThanOneRecordCountsAsNew) {
    // 100 bytes are less than the 128 of one record, so nothing in the file is worth keeping.
    file().assign(100, 'x');
    prepare_highscore_file(platform, scores);

    ASSERT_EQ(file().size(), 6144U);
    EXPECT_EQ(data_of(1), default_data);
    EXPECT_TRUE(filler_is_zero(1));
}

TEST_F(PrepareTest, AFileOfOneTo47WholeRecordsGetsEmptyPlacesForTheRecordsItLacks) {
    // Whole records, then a cut-off one: what the file lacks reads as zeros, which
    // no game could ever beat, so those records become empty places.
    for (const std::size_t whole : {1U, 16U, 47U}) {
        SCOPED_TRACE(whole);
        // With one whole record the file has 200 bytes. The 72 left over would cover all 47 data
        // bytes of record 2, yet that record must still become an empty place because it is not
        // whole.
        file().assign(whole * 128 + 72, 'x');
        put(1, make_record("33", "Bob"));
        prepare_highscore_file(platform, scores);

        ASSERT_EQ(file().size(), 6144U);
        EXPECT_EQ(data_of(1).substr(0, 7), "33  Bob");
        // With a single whole record, the last whole one is Bob's own, so there is no untouched
        // record of x to compare.
        if (whole > 1) {
            EXPECT_EQ(data_of(static_cast<int>(whole)), std::string(47, 'x')) << "whole records are kept";
        }
        for (auto n = static_cast<int>(whole) + 1; n <= 48; ++n) {
            EXPECT_EQ(data_of(n), default_data) << "record " << n;
            EXPECT_TRUE(filler_is_zero(n)) << "record " << n;
        }
    }
}

TEST_F(PrepareTest, DiskFullWhileWritingTheDefaultsLeavesNothingBehindToKeep) {
    // The first write of a new file is the one that carries all the defaults, so this is the write
    // that fails.
    platform.file_system.fail_next("write", failure_number::disk_full);
    try {
        prepare_highscore_file(platform, scores);
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number, 61);
    }
    // The report may delete the file: it held no whole record, and the failed
    // write added nothing.  The write that ran out of space closed the file.
    EXPECT_TRUE(scores.file_was_new);
    EXPECT_EQ(scores.file, nullptr);
    EXPECT_TRUE(file().empty());
}

TEST_F(PrepareTest, DiskFullWhenRewritingRecord48OfAnExistingFileKeepsTheFile) {
    make_empty_file();
    const auto before = file();
    // A full file gets no defaults, so the first write here is already the rewrite of record 48.
    platform.file_system.fail_next("write", failure_number::disk_full);
    EXPECT_THROW(prepare_highscore_file(platform, scores), Failure);
    EXPECT_FALSE(scores.file_was_new) << "a file with records must never be deleted";
    EXPECT_EQ(file(), before);
}

TEST_F(PrepareTest, FailuresOfOpenAndReadGoOnToTheReport) {
    for (const char* op : {"open", "read"}) {
        platform.file_system.fail_next(op, failure_number::permission_denied);
        try {
            prepare_highscore_file(platform, scores);
            // ADD_FAILURE lets the loop go on to the next operation, where FAIL would leave the
            // test.
            ADD_FAILURE() << op << ": no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number, 70) << op;
        }
        // Neither failure shows that the file lacks records, so it must not be marked as new and
        // thereby open to deletion.
        EXPECT_FALSE(scores.file_was_new) << op;
    }
}

TEST_F(ScoresTest, RecordsReadBeyondTheEndAreZeroAndNotWhole) {
    // 130 bytes are record 1 and two bytes of record 2: its time field gets two spaces and two
    // zeros, and its time of day, from byte 39 on, zeros alone.
    file().assign(130, ' ');
    open_highscore_file(platform, scores);
    EXPECT_TRUE(read_highscore_record(platform, scores, 1).whole);
    const HighscoreRead second = read_highscore_record(platform, scores, 2);
    EXPECT_FALSE(second.whole);
    EXPECT_EQ(second.record.time.text(), "  \0\0"s);
    EXPECT_EQ(second.record.clock.text(), std::string(8, '\0'));
}

TEST(TimeValueTest, ReadsTheNumberAtTheStartOfTheField) {
    struct Case {
        std::string field;
        float value;
    };
    // Leading spaces are skipped, then a sign, digits and a fraction are taken up to the first
    // character that does not fit: "1-2 " gives 1. A field without a number gives 0. The zero
    // bytes need the s suffix, since a plain literal would end at the first of them.
    const Case cases[] = {
        {"9999", 9999},   {"57  ", 57},    {"7   ", 7}, {"0   ", 0}, {"0042", 42}, {"  12", 12},
        {" 3  ", 3},      {"-5  ", -5},    {"+8  ", 8}, {"-   ", 0}, {"-0  ", 0},  {"1.5 ", 1.5F},
        {".5  ", 0.5F},   {"12ab", 12},    {"1 2 ", 1}, {"1-2 ", 1}, {"abc ", 0},  {"    ", 0},
        {"\0\0\0\0"s, 0}, {"5\0\0\0"s, 5}, {"--5 ", 0}, {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(time_value(c.field), c.value) << '"' << c.field << '"';
}

TEST(DateTextTest, PutsTheDayFirst) {
    FakePlatform platform;
    // Day 5 and month 3 differ and have one digit each, so a swapped order or a missing leading
    // zero would show.
    platform.now = {2031, 3, 5, 23, 59, 59, 0.5};
    EXPECT_EQ(date_text(platform), "05.03.2031");
    platform.now = {1999, 12, 31, 0, 0, 0, 0};
    EXPECT_EQ(date_text(platform), "31.12.1999");
}

}  // namespace
}  // namespace sapperon::testing
