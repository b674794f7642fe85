/*
 * Tests the step after a won game that ranks the time in its level's block of the highscore file
 * and asks for a name. The tests set up a file on the fake platform, either a fresh one or one
 * with chosen times, run enter_new_highscore, and check the returned HighscoreEntry, the record
 * bytes, the screen or the state left in scores. File, scores and queued keys live in the fixture,
 * so a second win in a test works on what the first left behind. Records count from 1: EASY starts
 * at 1, MEDIUM at 17 and HARD at 33, each block with 15 places and a guard record.
 */
#include "scores/new_highscore.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.hpp"
#include "platform/keys.hpp"
#include "scores/highscore_file.hpp"
#include "scores_fixture.hpp"
#include "screen_reading.hpp"

namespace sapperon::testing {
namespace {

class NewHighscoreTest : public ScoresTest {
protected:
    // A full file whose block of the level holds the given times in places 1, 2, ...
    // (named "P1", "P2", ...), the rest of its places empty.
    void make_file(Level level, const std::vector<std::string>& times) {
        make_empty_file();
        const int first = first_record_of_block(level);
        // For Level::medium the block starts at record 17, so times[2] lands in record 19 as "P3".
        for (std::size_t i = 0; i < times.size(); ++i)
            put(first + static_cast<int>(i), make_record(times[i], "P" + std::to_string(i + 1)));
    }
    // Enter is queued before the call, so the name field takes the name it starts with and does
    // not run out of keys. When the time does not qualify, that key stays in the queue.
    HighscoreEntry win(Level won_level, int time, const std::string& name = "Eve") {
        level = won_level;
        elapsed_time = time;
        scores.player_name = name;
        platform.press(keys::enter);
        return enter_new_highscore(platform, scores, level, elapsed_time);
    }
    // The data of a record is 4 bytes of time, then 25 of name, both padded with blanks on the
    // right, so a time of 7 reads back as "7   ".
    std::string time_of(int n) { return data_of(n).substr(0, 4); }
    std::string name_of(int n) { return data_of(n).substr(4, 25); }
};

std::vector<std::string> times_of_full_block() {
    std::vector<std::string> times;
    for (int k = 1; k <= 15; ++k) times.push_back(std::to_string(10 * k));  // 10, 20, ... 150
    return times;
}

TEST_F(NewHighscoreTest, CustomGameOrDisabledHighscoresGoStraightToTheMenu) {
    make_file(Level::easy, {});
    // This is a copy of the bytes, while file() refers to the live ones, so the two can be
    // compared after the call.
    const auto before = file();
    // A time of 5 would beat the 9999 of the empty slots, so only the flag here, and only the
    // custom level below, can stop the entry.
    scores.disabled = true;
    platform.graphics().plot(5, 5, 9);
    EXPECT_EQ(win(Level::easy, 5), HighscoreEntry::none);

    scores.disabled = false;
    EXPECT_EQ(win(Level::custom, 5), HighscoreEntry::none);

    EXPECT_EQ(scores.file, nullptr) << "the file is not opened";
    EXPECT_EQ(file(), before);
    EXPECT_EQ(platform.graphics().at(5, 5), 9) << "the screen is not cleared";
    EXPECT_EQ(scores.player_name, "Eve");
}

TEST_F(NewHighscoreTest, QualifiesOnlyStrictlyBelowPlace15) {
    struct Case {
        Level level;
        int time;
        bool qualifies;
    };
    // Place 15 holds 150, so an equal time stays out and 149 is the slowest that gets in.
    const Case cases[] = {
        {Level::easy, 150, false},  {Level::easy, 149, true},  {Level::medium, 150, false},
        {Level::medium, 149, true}, {Level::hard, 150, false}, {Level::hard, 0, true},
    };
    for (const Case& c : cases) {
        // Built anew for each case, because a qualifying one shifts the records of its block.
        make_file(c.level, times_of_full_block());
        const auto before = file();
        const int first = first_record_of_block(c.level);
        const HighscoreEntry next = win(c.level, c.time);
        if (c.qualifies) {
            EXPECT_EQ(next, HighscoreEntry::named) << c.time;
            // The old place 15 is gone; the guard stays empty.
            for (int n = first; n < first + 15; ++n) EXPECT_NE(name_of(n).substr(0, 3), "P15") << n;
            // The guard is the record after place 15 (16, 32 or 48). The shift must drop the old
            // place 15 and not push it in here.
            EXPECT_EQ(time_of(first + 15), "9999");
        } else {
            EXPECT_EQ(next, HighscoreEntry::none) << c.time;
            EXPECT_EQ(file(), before) << c.time;
        }
    }
}

TEST_F(NewHighscoreTest, FreshFileTakesAnyTimeBelow9999OnPlace1) {
    prepare_highscore_file(platform, scores);
    EXPECT_EQ(win(Level::easy, 0), HighscoreEntry::named);
    EXPECT_EQ(time_of(1), "0   ");
    EXPECT_EQ(win(Level::medium, 9998), HighscoreEntry::named);
    EXPECT_EQ(time_of(17), "9998");
    // An empty slot holds 9999 itself, and an equal time does not qualify.
    EXPECT_EQ(win(Level::hard, 9999), HighscoreEntry::none);
    EXPECT_EQ(time_of(33), "9999");
}

TEST_F(NewHighscoreTest, NewRecordHoldsTimeNameDateAndClock) {
    prepare_highscore_file(platform, scores);
    platform.now = {2031, 11, 2, 9, 8, 7, 0};
    ASSERT_EQ(win(Level::easy, 7, "Ann"), HighscoreEntry::named);
    // The four fields follow each other without separators, 4 + 25 + 10 + 8 = 47 bytes, so the
    // year runs straight into the hour. Day, month and clock parts are padded to two digits.
    EXPECT_EQ(data_of(1), "7   Ann                      02.11.203109:08:07");
    EXPECT_TRUE(filler_is_zero(1));
    EXPECT_EQ(name_of(2), "Noname                   ") << "the defaults move down one place";
}

TEST_F(NewHighscoreTest, EqualTimesGoBelowTheExistingOnes) {
    // The new 20 must pass both existing 20s and take place 4, which moves the 30 to place 5.
    make_file(Level::easy, {"10", "20", "20", "30"});
    ASSERT_EQ(win(Level::easy, 20), HighscoreEntry::named);
    const std::vector<std::string> names = {"P1", "P2", "P3", "Eve", "P4"};
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(name_of(n).substr(0, names[n - 1].size()), names[n - 1]) << n;
    EXPECT_EQ(time_of(6), "9999");
}

TEST_F(NewHighscoreTest, SortsByTheValueOfTheTimeNotItsText) {
    // The times are out of order on purpose of the check: the whole block has to come out sorted,
    // not just the new time slipped in. By value 8 goes before 12, while as text "12" would come
    // first.
    make_file(Level::easy, {"  5", "9", "-3", "12"});
    ASSERT_EQ(win(Level::easy, 8), HighscoreEntry::named);
    // Sorting leaves the stored text alone: "  5" keeps its leading blanks and only gains padding.
    const std::vector<std::string> times = {"-3  ", "  5 ", "8   ", "9   ", "12  ", "9999"};
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(time_of(n), times[n - 1]) << n;
}

TEST_F(NewHighscoreTest, BlankNamesBecomeNonameAndOthersAreKeptAsGiven) {
    struct Case {
        // stored is the name expected in the record, kept the one expected in scores.player_name
        // afterwards.
        std::string given, stored, kept;
    };
    // Longer than the 25 bytes of the name field, so the record cuts it while player_name keeps
    // all 30 characters.
    const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
    const Case cases[] = {
        {"", "Noname", "Noname"},
        {"    ", "Noname", "Noname"},
        {"  Bob", "  Bob", "  Bob"},
        {thirty, thirty.substr(0, 25), thirty},
    };
    for (const Case& c : cases) {
        prepare_highscore_file(platform, scores);
        ASSERT_EQ(win(Level::easy, 1, c.given), HighscoreEntry::named) << c.given;
        EXPECT_EQ(name_of(1), c.stored + std::string(25 - c.stored.size(), ' ')) << '"' << c.given << '"';
        EXPECT_EQ(scores.player_name, c.kept) << "the next entry starts from it";
        // Without this the next case's equal time of 1 would go below this one, and name_of(1)
        // would still read the old name.
        file().clear();
    }
}

TEST_F(NewHighscoreTest, WritesOnlyTheBlockOfTheLevelInOneWrite) {
    make_file(Level::medium, {"30"});
    // Filler that a rewrite would replace with zero bytes.
    for (int n = 1; n <= 48; ++n) file()[static_cast<std::size_t>(n * 128 - 1)] = 0x77;
    const auto before = file();
    // The counter keeps running, so the writes made before the win are noted first.
    const int writes = platform.file_system.writes();

    ASSERT_EQ(win(Level::medium, 20), HighscoreEntry::named);

    EXPECT_EQ(platform.file_system.writes(), writes + 1);
    // With records of 128 bytes, EASY fills bytes 0 to 2047, MEDIUM 2048 to 4095, and HARD starts
    // at 4096. The 0x77 fillers make even a rewrite with equal data show up.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 16 * 128, file().begin())) << "EASY untouched";
    EXPECT_TRUE(std::equal(before.begin() + 32 * 128, before.end(), file().begin() + 32 * 128)) << "HARD untouched";
    for (int n = 17; n <= 32; ++n) EXPECT_TRUE(filler_is_zero(n)) << "record " << n << " rewritten";
    EXPECT_EQ(name_of(17).substr(0, 3), "Eve");
    EXPECT_EQ(name_of(18).substr(0, 2), "P1");
    EXPECT_NE(scores.file, nullptr) << "the file is left open for the tables";
}

TEST_F(NewHighscoreTest, VanishedFileQualifiesNothingAndStaysEmpty) {
    prepare_highscore_file(platform, scores);
    platform.file_system.forget(highscore_file_name);
    // A time of 0 would beat any empty slot, so this result shows that no record was there to
    // compare with.
    EXPECT_EQ(win(Level::easy, 0), HighscoreEntry::none);
    ASSERT_TRUE(file_exists());
    EXPECT_TRUE(file().empty());
}

TEST_F(NewHighscoreTest, DiskFullOnSavingKeepsTheFileAsItWas) {
    prepare_highscore_file(platform, scores);  // a fresh file, filled by this run
    const auto before = file();
    // Armed only after the file has been prepared, so the failure hits the write that saves the
    // block.
    platform.file_system.fail_next("write", failure_number::disk_full);
    try {
        win(Level::easy, 42);
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number, 61);
    }
    EXPECT_EQ(file(), before);
    EXPECT_FALSE(scores.file_was_new) << "the report must not delete a file of whole records";
    EXPECT_EQ(scores.file, nullptr) << "the write that ran out of space closed the file";
}

TEST_F(NewHighscoreTest, QualifyingTimeShowsThePromptAndTheNameField) {
    prepare_highscore_file(platform, scores);
    elapsed_time = 31;
    scores.player_name = "Ann";
    platform.graphics().plot(600, 470, 9);
    // Called directly because win() would queue an Enter. With no key queued the fake platform
    // throws at the name field, which leaves the prompt on the screen to be read.
    EXPECT_THROW(enter_new_highscore(platform, scores, level, elapsed_time), OutOfKeys) << "the field waits for keys";

    const Framebuffer& screen = platform.graphics();
    EXPECT_EQ(screen.at(600, 470), 0) << "the screen was cleared";
    EXPECT_EQ(screen_text(screen, 28, 23, 35), "YOU HAVE REACHED A NEW HIGHSCORE!!!");
    EXPECT_EQ(band_colours(screen, 28, 23), bands(14, 12, 4));
    EXPECT_EQ(screen_text(screen, 30, 13, 23), "PLEASE ENTER YOUR NAME:");
    EXPECT_EQ(band_colours(screen, 30, 13), bands(14, 10, 2));
    // Column 36 is the cell right after the prompt, 13 + 23. It stays blank and the name starts in
    // column 37.
    EXPECT_EQ(screen_text(screen, 30, 36, 6), " Ann_ ") << "the field starts with the last name";
}

TEST_F(NewHighscoreTest, SlowTimeClearsTheScreenAndAsksNothing) {
    make_file(Level::easy, times_of_full_block());
    platform.graphics().plot(600, 470, 9);
    EXPECT_EQ(win(Level::easy, 200), HighscoreEntry::none);
    // Unlike a custom game or disabled highscores, a time that is too slow still clears the
    // screen.
    EXPECT_EQ(platform.graphics().at(600, 470), 0);
    EXPECT_EQ(screen_text(platform.graphics(), 28, 23, 35), std::string(35, ' '));
    EXPECT_EQ(platform.keys.size(), 1U) << "no key was read";
}

TEST_F(NewHighscoreTest, TypedNamesAreStoredAndOfferedAgainAtTheNextEntry) {
    prepare_highscore_file(platform, scores);
    // The times fall from entry to entry (50, 20, 10, 5), so each new record takes place 1 and
    // pushes the earlier ones down.
    elapsed_time = 50;
    platform.type("Zed\r");
    ASSERT_EQ(enter_new_highscore(platform, scores, level, elapsed_time), HighscoreEntry::named);
    EXPECT_EQ(name_of(1).substr(0, 4), "Zed ");

    elapsed_time = 20;
    // Backspace removes the "d" and the "a" makes it "Zea".
    platform.type("\ba\r");  // the field starts with "Zed"
    ASSERT_EQ(enter_new_highscore(platform, scores, level, elapsed_time), HighscoreEntry::named);
    EXPECT_EQ(name_of(1).substr(0, 4), "Zea ");
    EXPECT_EQ(name_of(2).substr(0, 4), "Zed ");

    scores.player_name.clear();
    elapsed_time = 10;
    platform.type("\r");
    ASSERT_EQ(enter_new_highscore(platform, scores, level, elapsed_time), HighscoreEntry::named);
    EXPECT_EQ(name_of(1).substr(0, 7), "Noname ");

    elapsed_time = 5;
    // The blank entry before left "Noname" as the last name, so the typed "!" is added to that.
    platform.type("!\x1b");  // Esc ends the field like Enter
    ASSERT_EQ(enter_new_highscore(platform, scores, level, elapsed_time), HighscoreEntry::named);
    EXPECT_EQ(name_of(1).substr(0, 8), "Noname! ");
}

}  // namespace
}  // namespace sapperon::testing
