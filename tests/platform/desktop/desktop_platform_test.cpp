// The desktop games' wait loop, on a backend whose clock moves only as far as
// each wait asks.
#include "platform/desktop/desktop_platform.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/unusable_files.hpp"
#include "platform/keys.hpp"

namespace sapperon {
namespace {

// A window that shows nothing and keeps its titles.
class FakeWindow : public DesktopWindow {
public:
    // The scale mode has no effect on what is tested, since draw does nothing.
    FakeWindow() : DesktopWindow(ScaleMode::sharp) {}
    std::vector<std::string> titles;
    bool full = false;
    void toggle_full_screen() override { full = !full; }
    [[nodiscard]] bool full_screen() const override { return full; }
    void set_title(const std::string& title) override { titles.push_back(title); }

private:
    bool attach(int& width, int& height) override {
        width = 640;
        height = 480;
        return true;
    }
    void draw(const Frame&) override {}
};

// Simulates the backend under the shared wait loop. The loop asks for the time, the next second
// and the next wake-up, then calls wait_for_events, which records the timeout, moves the clock by
// exactly that much and lets the test act through during_wait. The protected calls are made public
// so that a test can queue keys, close the window or show messages itself.
class FakeDesktop : public DesktopPlatform {
public:
    // On the graphics screen, which does not blink.
    FakeDesktop() : DesktopPlatform(files_, PictureFolder("", '/', {})) { set_mode(VideoMode::graphics); }

    std::uint64_t now = 10'000;
    // This stays at 400 however far the clock moves. A loop that asked again after each partial
    // wait would push its deadline further away, so the deadline must be worked out once per poll.
    int to_next_second = 400;
    std::uint64_t repeat_period = 0;                  // a held pad button's, say; 0: none
    std::vector<std::optional<std::uint64_t>> waits;  // the timeout of each
    FakeWindow shown;
    // What comes while the backend waits (it is handed the wait's index).
    std::function<void(std::size_t)> during_wait;

    LocalTime read_clock() override { return {}; }
    void beep() override {}
    using DesktopPlatform::close;
    using DesktopPlatform::queue;
    using DesktopPlatform::tell;
    using DesktopPlatform::tell_saved;
    using DesktopPlatform::toggle_full_screen;

private:
    std::uint64_t ticks() override { return now; }
    int milliseconds_to_next_second() override { return to_next_second; }
    void wait_for_events(std::optional<std::uint64_t> timeout_ms) override {
        waits.push_back(timeout_ms);
        // The full timeout passes even when during_wait queues a key, so the final value of the
        // clock is the sum of all timed waits.
        if (timeout_ms) now += *timeout_ms;
        if (during_wait) during_wait(waits.size() - 1);
        // Turns what would be an endless loop into an exception, so a wrongly unlimited wait fails
        // the test and does not hang it.
        if (!timeout_ms && !during_wait) throw std::logic_error("a wait without end, and nothing comes");
    }
    void take_pending_events() override {}
    DesktopWindow& window() override { return shown; }
    // Gives the next multiple of the period strictly after the time asked for: with 250, 10,402
    // gives 10,500, and 10,500 itself gives 10,750. The result is never the present moment, which
    // would make a wait of length zero.
    std::optional<std::uint64_t> next_wake(std::uint64_t at) override {
        if (repeat_period == 0) return std::nullopt;
        return at - at % repeat_period + repeat_period;
    }

    UnusableFiles files_{2};
};

// Reading the local time is what makes the following poll watch the clock. Such a poll returns an
// empty key once the second has changed, so that the caller can redraw the time.
TEST(DesktopWait, APollWhileTheClockIsWatchedEndsJustAfterTheNextSecond) {
    FakeDesktop desktop;
    (void)desktop.local_time();
    EXPECT_EQ(desktop.poll_key(), "");
    // 10,000 plus the 400 to the next second plus a margin of 2, which puts the wake-up after the
    // change and not right on it.
    EXPECT_EQ(desktop.now, 10'402U);
    // What the backend wakes for wakes it on the way; the second's deadline still holds.
    desktop.repeat_period = 250;
    (void)desktop.local_time();
    EXPECT_EQ(desktop.poll_key(), "");
    EXPECT_EQ(desktop.now, 10'804U);
    using Waits = std::vector<std::optional<std::uint64_t>>;
    // The first poll waits 402 in one go. The second starts at 10,402 with its deadline at 10,804,
    // and the wake-ups at 10,500 and 10,750 cut it into 98, 250 and a remaining 54.
    EXPECT_EQ(desktop.waits, (Waits{402, 98, 250, 54}));
}

TEST(DesktopWait, TheTextScreensBlinkWakesTheWaitToBeShown) {
    FakeDesktop desktop;
    desktop.set_mode(VideoMode::text);
    (void)desktop.local_time();
    EXPECT_EQ(desktop.poll_key(), "");
    EXPECT_EQ(desktop.now, 10'402U);
    // The blink splits the wait into several, but the end asserted above is the same as on the
    // graphics screen.
    EXPECT_GT(desktop.waits.size(), 1U);
}

// No local time is read beforehand, so nothing limits the wait: its timeout is empty, and the key
// queued during it ends the poll.
TEST(DesktopWait, APollThatDoesNotWatchTheClockWaitsForAKeyWithoutTimeout) {
    FakeDesktop desktop;
    desktop.during_wait = [&](std::size_t) { desktop.queue(keys::enter); };
    EXPECT_EQ(desktop.poll_key(), keys::enter);
    EXPECT_EQ(desktop.waits, std::vector<std::optional<std::uint64_t>>{std::nullopt});
}

TEST(DesktopWait, ThePauseTakesItsTimeAndKeepsTheKeysTypedMeanwhile) {
    FakeDesktop desktop;
    desktop.during_wait = [&](std::size_t) { desktop.queue("a"); };
    desktop.repeat_period = 1000;
    desktop.pause(3);
    EXPECT_EQ(desktop.now, 13'000U);
    // With a wake-up at each full thousand, the pause is split at 11,000 and 12,000 and ends at
    // 13,000. Each wait queues an "a", and none of them shortens the pause.
    EXPECT_EQ(desktop.waits.size(), 3U);  // woken on the way, the end where it was
    EXPECT_EQ(desktop.poll_key(), "a");
    EXPECT_EQ(desktop.poll_key(), "a");
}

TEST(DesktopWait, ATitleMessageGoesAfterThreeSecondsOfWaiting) {
    FakeDesktop desktop;
    desktop.tell("sapperon-004.png saved");
    desktop.during_wait = [&](std::size_t wait) {
        // The first wait, index 0, must run out undisturbed so that the message expires. The key
        // comes in the second one, which has no timeout and so leaves the clock at 13,000.
        if (wait == 1) desktop.queue(keys::esc);
    };
    EXPECT_EQ(desktop.poll_key(), keys::esc);
    EXPECT_EQ(desktop.shown.titles, (std::vector<std::string>{"SAPPERON - sapperon-004.png saved", "SAPPERON"}));
    EXPECT_EQ(desktop.waits.front(), TitleMessage::shown_ms);
    EXPECT_EQ(desktop.now, 13'000U);
}

// In full screen the title cannot be seen, so the message also goes to standard error, and the
// latest one is put in the title again on the way back.
TEST(DesktopWait, WhatWasSavedInFullScreenIsAlsoWrittenAndToldAgainOnceTheWindowIsBack) {
    FakeDesktop desktop;
    desktop.tell_saved("sapperon-001.png saved in ~/x");  // in the window: the title alone
    desktop.toggle_full_screen();
    ::testing::internal::CaptureStderr();
    desktop.tell_saved("sapperon-002.png saved in ~/x");
    desktop.tell_saved("sapperon-003.png saved in ~/x");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "sapperon: sapperon-002.png saved in ~/x\nsapperon: sapperon-003.png saved in ~/x\n");
    // Back in the window: of the two messages from full screen, only 003 returns. This accounts
    // for the fourth title expected below.
    desktop.toggle_full_screen();
    desktop.toggle_full_screen();  // told once, not at every return
    desktop.toggle_full_screen();
    EXPECT_EQ(desktop.shown.titles,
              (std::vector<std::string>{
                  "SAPPERON - sapperon-001.png saved in ~/x", "SAPPERON - sapperon-002.png saved in ~/x",
                  "SAPPERON - sapperon-003.png saved in ~/x", "SAPPERON - sapperon-003.png saved in ~/x"}));
}

TEST(DesktopWait, AClosedWindowEndsTheWaitAndEveryPollAfterIt) {
    FakeDesktop desktop;
    desktop.during_wait = [&](std::size_t) { desktop.close(); };
    // Closing is reported as an exception because an empty string already means a poll that found
    // no key.
    EXPECT_THROW(desktop.poll_key(), WindowClosed);
    EXPECT_THROW(desktop.pause(1), WindowClosed);
}

TEST(TitleMessageTest, TheMessageStaysThreeSecondsAndEndsOnce) {
    TitleMessage title;
    EXPECT_EQ(title.show("sapperon-004.png saved", 1000), "SAPPERON - sapperon-004.png saved");
    EXPECT_EQ(title.until(), 4000U);
    EXPECT_FALSE(title.ends(3999));
    // The end time itself counts as over: 1000 + 3000 = 4000. Asking has an effect, since the
    // first true answer clears the message and later calls return false.
    EXPECT_TRUE(title.ends(4000));
    EXPECT_FALSE(title.ends(5000));
    EXPECT_EQ(title.until(), std::nullopt);
}

// A message takes the place of the line beside the picture, while the part about the rules stays
// in front of both.
TEST(TitleMessageTest, TheLineBesideThePictureFollowsTheGamesOwnTitle) {
    TitleMessage title(true);
    EXPECT_EQ(title.resting(), "SAPPERON - modern rules");
    EXPECT_EQ(title.beside("3BV 5"), "SAPPERON - modern rules - 3BV 5");
    EXPECT_EQ(title.show("sapperon-004.png saved", 0), "SAPPERON - modern rules - sapperon-004.png saved");
    EXPECT_EQ(title.beside(""), std::nullopt) << "the message stays its three seconds";
    EXPECT_TRUE(title.ends(3000));
    // The line was emptied while the message was up. That change was remembered though it returned
    // no title, so "3BV 5" does not come back.
    EXPECT_EQ(title.resting(), "SAPPERON - modern rules");
    EXPECT_EQ(TitleMessage().beside("3BV 5"), "SAPPERON - 3BV 5");
}

}  // namespace
}  // namespace sapperon
