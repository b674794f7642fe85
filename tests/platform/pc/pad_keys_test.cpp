/*
 * Feeds PadKeys made-up button and stick events and checks the keys it answers with. The time in
 * milliseconds comes in with the calls, so no clock is read and a repeat can be checked to the
 * millisecond. A press goes through button() or axis(), which return its key at once and start the
 * repeat of a direction; repeats() then hands out what is due, and next_repeat() tells when to ask
 * again. Held inputs and pending repeats live in the PadKeys object, so the order of calls within
 * a test matters.
 */
#include "platform/pc/pad_keys.hpp"

#include <gtest/gtest.h>

#include "platform/keys.hpp"
#include "platform/pc/key_repeat.hpp"

namespace sapperon {
namespace {

using Keys = std::vector<std::string>;

TEST(PadKeys, EachButtonGivesItsKeyOncePerPress) {
    const struct {
        PadButton button;
        std::string key;
    } cases[] = {
        {PadButton::up, keys::up},       {PadButton::down, keys::down},   {PadButton::left, keys::left},
        {PadButton::right, keys::right}, {PadButton::south, keys::enter}, {PadButton::start, keys::enter},
        {PadButton::west, keys::space},  {PadButton::north, keys::space}, {PadButton::east, keys::esc},
        {PadButton::back, keys::esc},
    };
    for (const auto& c : cases) {
        // A new PadKeys for each row keeps one row's presses from touching the next.
        PadKeys pad;
        EXPECT_EQ(pad.button(0, c.button, true, 1000), Keys{c.key});
        EXPECT_EQ(pad.button(0, c.button, false, 1010), Keys{});
    }
}

TEST(PadKeys, AHeldDirectionRepeatsAtTheKeyboardsDelayAndRate) {
    PadKeys pad;
    EXPECT_EQ(pad.button(0, PadButton::down, true, 1000), Keys{keys::down});
    EXPECT_EQ(pad.next_repeat(), 1000 + key_repeat_delay_ms);
    EXPECT_EQ(pad.repeats(1000 + key_repeat_delay_ms - 1), Keys{});
    EXPECT_EQ(pad.repeats(1000 + key_repeat_delay_ms), Keys{keys::down});
    EXPECT_EQ(pad.next_repeat(), 1000 + key_repeat_delay_ms + key_repeat_interval_ms);
    // Held for two seconds in all: one key, then 1.5 s of repeats at 10.9 a second.
    int count = 2;  // the press and the first repeat
    // The first repeat is already taken, so the loop starts one millisecond after it. Asking at
    // every millisecond keeps a repeat from being late, which would shift those after it.
    for (std::uint64_t t = 1000 + key_repeat_delay_ms + 1; t <= 3000; ++t)
        count += static_cast<int>(pad.repeats(t).size());
    EXPECT_EQ(count, 1 + 1 + static_cast<int>((3000 - 1000 - key_repeat_delay_ms) / key_repeat_interval_ms));
    pad.button(0, PadButton::down, false, 3000);
    EXPECT_EQ(pad.next_repeat(), std::nullopt);
    EXPECT_EQ(pad.repeats(9000), Keys{});
}

TEST(PadKeys, ALateWaitGivesOneRepeatNotABurst) {
    PadKeys pad;
    pad.button(0, PadButton::left, true, 0);
    EXPECT_EQ(pad.repeats(5000), Keys{keys::left});
    EXPECT_EQ(pad.repeats(5001), Keys{});
    // Counted from 5000, when the late repeat was handed out, not from when it was due.
    EXPECT_EQ(pad.next_repeat(), 5000 + key_repeat_interval_ms);
}

TEST(PadKeys, TheDirectionPressedLastRepeats) {
    PadKeys pad;
    pad.button(0, PadButton::up, true, 0);
    EXPECT_EQ(pad.button(0, PadButton::right, true, 100), Keys{keys::right});
    // Up would have been due 100 ms earlier, yet one key comes: right took over the repeat with a
    // full delay of its own.
    EXPECT_EQ(pad.repeats(100 + key_repeat_delay_ms), Keys{keys::right});
    // Letting go of the older one changes nothing; letting go of the repeating one stops it.
    pad.button(0, PadButton::up, false, 700);
    EXPECT_EQ(pad.next_repeat(), 100 + key_repeat_delay_ms + key_repeat_interval_ms);
    pad.button(0, PadButton::right, false, 700);
    EXPECT_EQ(pad.next_repeat(), std::nullopt);
}

TEST(PadKeys, TheStickPressesPastHalfwayAndLetsGoBelowTwoThirdsOfThat) {
    PadKeys pad;
    EXPECT_EQ(pad.axis(0, PadAxis::left_x, PadKeys::axis_press - 1, 0), Keys{});
    EXPECT_EQ(pad.axis(0, PadAxis::left_x, PadKeys::axis_press, 0), Keys{keys::right});
    // Sagging back towards the middle is still a push, until it falls below the release level.
    EXPECT_EQ(pad.axis(0, PadAxis::left_x, PadKeys::axis_release, 10), Keys{});
    EXPECT_TRUE(pad.next_repeat().has_value());
    EXPECT_EQ(pad.axis(0, PadAxis::left_x, PadKeys::axis_release - 1, 20), Keys{});
    EXPECT_EQ(pad.next_repeat(), std::nullopt);
    // Straight across to the other side: the other direction.
    EXPECT_EQ(pad.axis(0, PadAxis::left_y, -32768, 30), Keys{keys::up});
    // One event swings from full up to full down with no reading near the middle, so this call has
    // to release up and press down together.
    EXPECT_EQ(pad.axis(0, PadAxis::left_y, 32767, 40), Keys{keys::down});
}

TEST(PadKeys, StickAndDpadTogetherAreOneDirection) {
    PadKeys pad;
    EXPECT_EQ(pad.button(0, PadButton::up, true, 0), Keys{keys::up});
    EXPECT_EQ(pad.axis(0, PadAxis::left_y, -32768, 10), Keys{});
    pad.button(0, PadButton::up, false, 20);
    EXPECT_TRUE(pad.next_repeat().has_value());  // the stick still holds it
    pad.axis(0, PadAxis::left_y, 0, 30);
    EXPECT_EQ(pad.next_repeat(), std::nullopt);
}

TEST(PadKeys, PadsAreIndependentAndARemovedPadLetsGo) {
    PadKeys pad;
    pad.button(1, PadButton::up, true, 0);
    EXPECT_EQ(pad.button(2, PadButton::up, true, 200), Keys{keys::up});
    EXPECT_EQ(pad.repeats(key_repeat_delay_ms), Keys{keys::up});  // pad 1 only
    pad.remove(1);
    // What is left is pad 2's own time: pressed at 200, plus the delay.
    EXPECT_EQ(pad.next_repeat(), 200 + key_repeat_delay_ms);
    pad.remove(2);
    EXPECT_EQ(pad.next_repeat(), std::nullopt);
}

}  // namespace
}  // namespace sapperon
