/*
 * Drives a platform with a virtual clock, so that dates, waits and pauses can be checked to exact
 * values. A test queues keys, starts a wait or fixes mines, and then plays the program's part by
 * polling, pausing or taking the mines. While a wait runs, empty polls move the clock; with no key
 * and no wait left, a poll or a pause reports a waiting point through a callback, which may queue
 * more input.
 */
#include "platform/headless/headless_platform.hpp"

#include <gtest/gtest.h>

#include "platform/keys.hpp"
#include "tests/support/temp_directory.hpp"

namespace sapperon::headless {
namespace {

struct Moment {
    int year, month, day, hour, minute, second;
};

void expect_time(const LocalTime& t, const Moment& m) {
    EXPECT_EQ(t.year, m.year);
    EXPECT_EQ(t.month, m.month);
    EXPECT_EQ(t.day, m.day);
    EXPECT_EQ(t.hour, m.hour);
    EXPECT_EQ(t.minute, m.minute);
    EXPECT_EQ(t.second, m.second);
}

TEST(VirtualClock, StartsOnTheFifthOfMarch2031AtNoon) {
    HeadlessPlatform platform;
    expect_time(platform.local_time(), {2031, 3, 5, 12, 0, 0});
    EXPECT_EQ(platform.local_time().fraction, 0.0);
    EXPECT_EQ(platform.date_text(), "03-05-2031");
    EXPECT_EQ(platform.time_text(), "12:00:00");
    EXPECT_EQ(platform.seconds_since_midnight(), 43200.0);
}

TEST(VirtualClock, CountsOnAcrossMidnightMonthsAndYears) {
    struct Case {
        Moment from;
        std::int64_t advance;
        Moment to;
    };
    // 2032 is a leap year and 2100 is not, being divisible by 100 but not by 400. In the last case
    // 366 of the 400 days lead to 5 March 2032, since 29 February lies between, and the other 34
    // lead to 8 April.
    const Case cases[] = {
        {{2031, 3, 5, 23, 59, 59}, 1, {2031, 3, 6, 0, 0, 0}},
        {{2031, 2, 28, 23, 59, 59}, 1, {2031, 3, 1, 0, 0, 0}},
        {{2032, 2, 28, 23, 59, 59}, 1, {2032, 2, 29, 0, 0, 0}},
        {{2100, 2, 28, 23, 0, 0}, 3600, {2100, 3, 1, 0, 0, 0}},
        {{2031, 12, 31, 23, 59, 30}, 45, {2032, 1, 1, 0, 0, 15}},
        {{2031, 3, 5, 12, 0, 0}, 400 * 86400, {2032, 4, 8, 12, 0, 0}},
    };
    for (const Case& c : cases) {
        VirtualClock clock;
        clock.set(c.from.year, c.from.month, c.from.day, c.from.hour, c.from.minute, c.from.second);
        clock.advance(c.advance * VirtualClock::per_second);
        SCOPED_TRACE(c.advance);
        expect_time(clock.local_time(), c.to);
    }
    VirtualClock clock;
    // The clock counts microseconds: this is 1.25 s, and the fraction holds the part beyond the
    // whole second.
    clock.advance(1'250'000);
    EXPECT_DOUBLE_EQ(clock.local_time().fraction, 0.25);
}

TEST(ValidDate, KnowsTheLengthsOfTheMonths) {
    EXPECT_TRUE(valid_date(2032, 2, 29));
    EXPECT_FALSE(valid_date(2031, 2, 29));
    EXPECT_FALSE(valid_date(2100, 2, 29));
    EXPECT_TRUE(valid_date(2000, 2, 29));
    EXPECT_FALSE(valid_date(2031, 4, 31));
    EXPECT_FALSE(valid_date(2031, 13, 1));
    EXPECT_FALSE(valid_date(2031, 1, 0));
}

TEST(HeadlessPlatform, KeysComeOnePerPollInOrderThenNone) {
    HeadlessPlatform platform;
    platform.queue_key(keys::up);
    platform.queue_key("a");
    EXPECT_EQ(platform.poll_key(), keys::up);
    EXPECT_EQ(platform.poll_key(), "a");
    EXPECT_EQ(platform.poll_key(), "");
    // The poll that found no key counts too.
    EXPECT_EQ(platform.polls(), 3);
}

TEST(HeadlessPlatform, AWaitMovesTheClockInStepsOfTenMillisecondsAtEmptyPolls) {
    HeadlessPlatform platform;
    int waiting_points = 0;
    platform.on_waiting_point = [&](WaitingPoint) { ++waiting_points; };
    // 25 ms do not divide into steps of 10, so the last step is cut to the 5 ms left. The wait is
    // over after the third poll, and it takes a fourth to report a waiting point.
    platform.start_wait(25'000);
    const auto start = platform.clock().microseconds();
    std::vector<std::int64_t> seen;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(platform.poll_key(), "");
        seen.push_back(platform.clock().microseconds() - start);
    }
    EXPECT_EQ(seen, (std::vector<std::int64_t>{10'000, 20'000, 25'000}));
    EXPECT_EQ(waiting_points, 0);
    EXPECT_EQ(platform.poll_key(), "");
    EXPECT_EQ(waiting_points, 1);
}

TEST(HeadlessPlatform, APauseIsAWaitingPointAndEndsByItsLength) {
    HeadlessPlatform platform;
    std::vector<bool> in_pause;
    // Runs inside the pause. The key it queues must neither shorten the pause nor be swallowed by
    // it.
    platform.on_waiting_point = [&](WaitingPoint where) {
        in_pause.push_back(where == WaitingPoint::pause && platform.in_pause());
        platform.queue_key("x");
    };
    const auto start = platform.clock().microseconds();
    platform.pause(3);
    EXPECT_EQ(in_pause, std::vector<bool>{true});
    EXPECT_FALSE(platform.in_pause());
    EXPECT_EQ(platform.clock().microseconds() - start, 3 * VirtualClock::per_second);
    // The key queued during the pause is still there.
    EXPECT_EQ(platform.poll_key(), "x");
}

TEST(HeadlessPlatform, APauseDuringAWaitIsPartOfTheWait) {
    HeadlessPlatform platform;
    int waiting_points = 0;
    platform.on_waiting_point = [&](WaitingPoint) { ++waiting_points; };
    platform.start_wait(5 * VirtualClock::per_second);
    const auto start = platform.clock().microseconds();
    // The pause uses up 3 of the 5 seconds. The 2 seconds left take 200 polls of 10 ms, and as a
    // wait is running the pause reports no waiting point.
    platform.pause(3);
    EXPECT_EQ(waiting_points, 0);
    EXPECT_EQ(platform.clock().microseconds() - start, 3 * VirtualClock::per_second);
    int polls = 0;
    while (platform.waiting()) {
        platform.poll_key();
        ++polls;
    }
    EXPECT_EQ(polls, 200);
}

TEST(HeadlessPlatform, FixedMinesAreTakenOncePerGameAndMustMatchTheMineCount) {
    HeadlessPlatform platform;
    EXPECT_FALSE(platform.take_fixed_mines(10, 81).has_value());
    platform.fix_mines({5, 1, 9}, "s:1");
    platform.fix_mines({2}, "s:2");
    EXPECT_EQ(platform.take_fixed_mines(3, 81), (std::vector<int>{5, 1, 9}));
    try {
        platform.take_fixed_mines(10, 81);
        FAIL() << "a count that does not match was taken";
    } catch (const ProgramStopped& stopped) {
        EXPECT_EQ(stopped.exit_status, 2);
        EXPECT_EQ(stopped.message, "s:2: mines gives 1 cells, but the game has 10 mines");
    }
    // The set that did not match is used up as well, so the following game gets none.
    EXPECT_FALSE(platform.take_fixed_mines(10, 81).has_value());
}

TEST(HeadlessPlatform, FixedMinesOffTheBoardAreAScriptError) {
    HeadlessPlatform platform;
    // The count of three is right, so the cells themselves are checked; 81 is the last one
    // allowed, and 82 is the one reported.
    platform.fix_mines({1, 81, 82}, "s:3");
    try {
        platform.take_fixed_mines(3, 81);
        FAIL() << "a cell off the board was taken";
    } catch (const ProgramStopped& stopped) {
        EXPECT_EQ(stopped.exit_status, 2);
        EXPECT_EQ(stopped.message, "s:3: cell 82 is not on the board of 81 cells");
    }
}

TEST(HeadlessPlatform, CountsBeepsAndReachesRealFiles) {
    sapperon::testing::TempDirectory directory;
    HeadlessPlatform platform(directory.path());
    platform.beep();
    platform.beep();
    EXPECT_EQ(platform.beeps(), 2);
    // The file object is a temporary that goes away at the end of this statement, before the size
    // is read. Two records make 256 bytes, 128 each.
    platform.files().open("SAPPERON.HIG")->write(1, std::vector<Record>(2));
    EXPECT_EQ(sapperon::testing::file_bytes(directory / "SAPPERON.HIG").size(), 256U);
}

}  // namespace
}  // namespace sapperon::headless
