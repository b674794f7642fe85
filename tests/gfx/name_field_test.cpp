#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/drawing.hpp"
#include "platform/keys.hpp"
#include "screen_checks.hpp"
#include "tests/support/fake_platform.hpp"

namespace sapperon {
namespace {

using testing::changed_box;
using testing::FakePlatform;
using testing::OutOfKeys;

// Notes at every poll whether the field drew anything since the poll before.
class WatchedPlatform : public FakePlatform {
public:
    std::vector<bool> drew_before_poll;

    std::string poll_key() override {
        drew_before_poll.push_back(graphics().take_dirty().empty() == false);
        return FakePlatform::poll_key();
    }
    // Whether the key handed out by poll n (from 0) made the field draw.
    [[nodiscard]] bool drew_after_key(std::size_t n) const { return drew_before_poll.at(n + 1); }
};

constexpr float row = 20, column = 30;

// The screen as it is after drawing the texts one after the other at the field.
Framebuffer field_showing(std::initializer_list<std::string_view> texts) {
    Framebuffer screen;
    for (std::string_view text : texts) draw_shaded_text(screen, text, row, column, 15, 7, 8);
    return screen;
}

// Runs the field until its keys run out; false when it returned on its own.
bool ran_out_of_keys(WatchedPlatform& platform, std::string& text, int max_length = 30) {
    try {
        read_name_field(platform, max_length, row, column, text);
    } catch (const OutOfKeys&) {
        return true;
    }
    return false;
}

TEST(NameField, EmptyTextShowsTheCursorOnly) {
    WatchedPlatform platform;
    std::string text;
    ASSERT_TRUE(ran_out_of_keys(platform, text));
    EXPECT_EQ(changed_box(field_showing({"_"}), platform.graphics()), std::nullopt);
    EXPECT_EQ(platform.text_entries, std::vector<bool>{true});
}

TEST(NameField, EnterOrEscKeepTheTextAndBlankTheCursor) {
    for (const std::string& end : {keys::enter, keys::esc}) {
        WatchedPlatform platform;
        platform.type("AB");
        platform.press(end);
        std::string text;
        ASSERT_FALSE(ran_out_of_keys(platform, text));
        EXPECT_EQ(text, "AB");
        EXPECT_EQ(changed_box(field_showing({"AB "}), platform.graphics()), std::nullopt);
        EXPECT_EQ(platform.text_entries, (std::vector<bool>{true, false}));  // a screen keyboard goes
    }
}

// Trailing spaces go at the start; six Backspaces empty "Noname", the seventh
// neither changes nor draws anything.
TEST(NameField, BackspaceStopsAtTheEmptyText) {
    WatchedPlatform platform;
    platform.press(keys::backspace, 7);
    std::string text = "Noname   ";
    ASSERT_TRUE(ran_out_of_keys(platform, text));
    EXPECT_EQ(text, "");
    for (std::size_t n = 0; n < 6; ++n) EXPECT_TRUE(platform.drew_after_key(n)) << n;
    EXPECT_FALSE(platform.drew_after_key(6));
    // Each step blanks the cell the cursor left.
    EXPECT_EQ(changed_box(field_showing({"_      "}), platform.graphics()), std::nullopt);
}

TEST(NameField, CharactersBeyondTheLongestTextAreDropped) {
    WatchedPlatform platform;
    const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
    platform.type(thirty + "5");
    platform.press(keys::backspace);
    platform.type("!");
    std::string text;
    ASSERT_TRUE(ran_out_of_keys(platform, text));
    EXPECT_EQ(text, thirty.substr(0, 29) + "!");
    EXPECT_TRUE(platform.drew_after_key(29));
    EXPECT_FALSE(platform.drew_after_key(30));
    EXPECT_TRUE(platform.drew_after_key(31));
    EXPECT_TRUE(platform.drew_after_key(32));
}

TEST(NameField, AKeptNameLeavesNoRoomBeyondTheLimit) {
    WatchedPlatform platform;
    platform.type("DE");
    std::string text = "ABC  ";
    ASSERT_TRUE(ran_out_of_keys(platform, text, 4));
    EXPECT_EQ(text, "ABCD");
}

// Printable characters from the space to the tilde go in, and spaces typed at the
// end stay; control keys, codes above 126 and extended keys are dropped unseen.
TEST(NameField, OnlyPrintableKeysAreTyped) {
    WatchedPlatform platform;
    const std::vector<std::string> dropped = {keys::tab,
                                              "\x7f",
                                              "\x80",
                                              "\xff",
                                              "\x01",
                                              keys::up,
                                              keys::left,
                                              keys::del,
                                              keys::function_key(1),
                                              keys::extended('A'),
                                              std::string(1, '\0')};
    platform.type(" ~");
    for (const std::string& key : dropped) platform.press(key);
    platform.press("");  // a poll that finds no key
    platform.type(" ");
    platform.press(keys::enter);
    std::string text = "Al";
    ASSERT_FALSE(ran_out_of_keys(platform, text));
    EXPECT_EQ(text, "Al ~ ");
    for (std::size_t n = 2; n < 2 + dropped.size(); ++n) EXPECT_FALSE(platform.drew_after_key(n)) << n;
    EXPECT_EQ(changed_box(field_showing({"Al ~  "}), platform.graphics()), std::nullopt);
}

}  // namespace
}  // namespace sapperon
