#include "platform/pc/presenter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "platform/pc/key_buffer.hpp"
#include "platform/vga_fonts.hpp"

namespace sapperon {
namespace {

TEST(Presenter, BlinksAtTheCardsRates) {
    // A frame of the 720x400 mode lasts 14.268 ms: the cursor changes every 16
    // frames (228.3 ms), blinking characters every 32 (456.6 ms).
    struct Case {
        std::uint64_t ms;
        bool cursor, characters;
    };
    const Case cases[] = {
        {0, true, true},    {228, true, true},     {229, false, true},  {456, false, true},
        {457, true, false}, {684, true, false},    {685, false, false}, {913, false, false},
        {914, true, true},  {10000, false, false},  // frame 700: cursor phase 43, blink phase 21
    };
    for (const Case& c : cases) {
        const BlinkPhase phase = blink_phase_at(c.ms);
        EXPECT_EQ(phase.cursor_visible, c.cursor) << c.ms << " ms";
        EXPECT_EQ(phase.characters_visible, c.characters) << c.ms << " ms";
    }
    EXPECT_EQ(next_blink_toggle(0), 229U);
    EXPECT_EQ(next_blink_toggle(229), 457U);
    for (std::uint64_t ms = 0; ms < 3000; ms += 37) {
        const std::uint64_t next = next_blink_toggle(ms);
        EXPECT_EQ(blink_phase_at(next - 1), blink_phase_at(ms)) << ms;
        EXPECT_NE(blink_phase_at(next), blink_phase_at(ms)) << ms;
    }
}

struct PresenterTest : testing::Test {
    Framebuffer graphics;
    TextScreen text;
    Presenter presenter;

    DirtyRect update(VideoMode mode, std::uint64_t ms = 0) { return presenter.update(mode, graphics, text, ms); }
    [[nodiscard]] int at(int x, int y) const {
        const PictureView view = presenter.picture();
        return view.pixels[static_cast<std::size_t>(y) * view.width + x];
    }
    static void expect_rect(const DirtyRect& r, int x1, int y1, int x2, int y2) {
        EXPECT_EQ(r.x1, x1);
        EXPECT_EQ(r.y1, y1);
        EXPECT_EQ(r.x2, x2);
        EXPECT_EQ(r.y2, y2);
    }
};

TEST_F(PresenterTest, TheNinthColumnRepeatsTheEighthForLineDrawingOnly) {
    for (int code = 0; code < 256; ++code) {
        text.put(1 + code / 80, 1 + code % 80, {static_cast<std::uint8_t>(code), 0x1E});  // yellow on blue
    }
    update(VideoMode::text);
    ASSERT_EQ(presenter.picture().width, 720);
    ASSERT_EQ(presenter.picture().height, 400);
    for (int code = 0; code < 256; ++code) {
        const int left = (code % 80) * 9;
        const int top = (code / 80) * 16;
        for (int y = 0; y < 16; ++y) {
            if (code / 80 == 0 && code % 80 == 0 && (y == 13 || y == 14)) continue;  // the cursor's cell
            const bool eighth = (font_8x16_row(static_cast<std::uint8_t>(code), y) & 1) != 0;
            const bool line_drawing = code >= 0xC0 && code <= 0xDF;
            EXPECT_EQ(at(left + 7, top + y), eighth ? 14 : 1) << code << " row " << y;
            EXPECT_EQ(at(left + 8, top + y), line_drawing && eighth ? 14 : 1) << code << " row " << y;
        }
    }
}

TEST_F(PresenterTest, TheCursorIsAnUnderlineThatBlinks) {
    text.write(3, 5, "A", 12, 0);
    text.set_cursor(3, 5);
    update(VideoMode::text, 0);
    const int left = 4 * 9, top = 2 * 16;
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(at(left + x, top + 13), 12);
        EXPECT_EQ(at(left + x, top + 14), 12);
        EXPECT_EQ(at(left + x, top + 15), 0);
    }
    // Off after 16 frames: only its two lines change.
    const DirtyRect off = update(VideoMode::text, 229);
    EXPECT_EQ(off.y1, top + 13);
    EXPECT_EQ(off.y2, top + 14);
    EXPECT_GE(off.x1, left);
    EXPECT_LE(off.x2, left + 8);
    EXPECT_EQ(at(left + 8, top + 13), 0);
    EXPECT_EQ(*presenter.next_change(229), 457U);
}

TEST_F(PresenterTest, ReportsTheRectangleThatChanged) {
    expect_rect(update(VideoMode::graphics), 0, 0, 639, 479);  // the first picture is all new
    EXPECT_TRUE(update(VideoMode::graphics).empty());
    graphics.fill_box(100, 200, 120, 210, 4);
    expect_rect(update(VideoMode::graphics), 100, 200, 120, 210);
    EXPECT_EQ(at(110, 205), 4);
    EXPECT_FALSE(presenter.next_change(0).has_value());  // nothing blinks in graphics

    // The 640x350 mode shows the top 350 rows.
    expect_rect(update(VideoMode::graphics_350), 0, 0, 639, 349);
    graphics.plot(5, 400, 2);
    EXPECT_TRUE(update(VideoMode::graphics_350).empty());
    graphics.fill_box(0, 340, 3, 360, 2);
    expect_rect(update(VideoMode::graphics_350), 0, 340, 3, 349);

    // Text: a written character changes its own cell, and blinking only the
    // blinking cells (and the cursor's).
    expect_rect(update(VideoMode::text, 0), 0, 0, 719, 399);
    text.write(10, 20, "\xDB", 31, 0);  // a blinking full block
    const DirtyRect written = update(VideoMode::text, 0);
    EXPECT_EQ(written.x1, 19 * 9);
    EXPECT_EQ(written.x2, 19 * 9 + 8);
    EXPECT_EQ(written.y1, 9 * 16);
    EXPECT_EQ(written.y2, 9 * 16 + 15);
    EXPECT_TRUE(update(VideoMode::text, 100).empty());
    // Characters off; the cursor (in row 1, column 1) is on at both moments.
    expect_rect(update(VideoMode::text, 460), 19 * 9, 9 * 16, 19 * 9 + 8, 9 * 16 + 15);
    EXPECT_EQ(at(19 * 9 + 4, 9 * 16 + 4), 0);
    presenter.invalidate();
    expect_rect(update(VideoMode::text, 460), 0, 0, 719, 399);
}

TEST_F(PresenterTest, SplitsTheChangeIntoTheBandsThatReallyChanged) {
    const auto parts = [&] {
        std::vector<std::array<int, 4>> found;
        for (const DirtyRect& r : presenter.changed_parts()) found.push_back({r.x1, r.y1, r.x2, r.y2});
        return found;
    };
    using Parts = std::vector<std::array<int, 4>>;
    update(VideoMode::graphics);
    EXPECT_EQ(parts(), (Parts{{0, 0, 639, 479}}));
    // A cell near the top and a number on the bottom line: two bands, not the
    // rectangle around both.
    graphics.fill_box(20, 20, 39, 39, 7);
    graphics.fill_box(300, 472, 315, 479, 15);
    expect_rect(update(VideoMode::graphics), 20, 20, 315, 479);
    EXPECT_EQ(parts(), (Parts{{20, 20, 39, 39}, {300, 472, 315, 479}}));
    // Drawn again alike: nothing changed.
    graphics.fill_box(20, 20, 39, 39, 7);
    EXPECT_TRUE(update(VideoMode::graphics).empty());
    EXPECT_TRUE(parts().empty());
    // Inside a box drawn anew only a line differs; changes a few rows apart are one band.
    graphics.fill_box(20, 20, 39, 39, 7);
    graphics.plot(25, 30, 1);
    graphics.plot(33, 32, 1);
    graphics.plot(30, 50, 1);
    expect_rect(update(VideoMode::graphics), 25, 30, 33, 50);
    EXPECT_EQ(parts(), (Parts{{25, 30, 33, 32}, {30, 50, 30, 50}}));
    // Text: the same, row by row of the 720x400 picture.
    update(VideoMode::text, 0);
    EXPECT_EQ(parts(), (Parts{{0, 0, 719, 399}}));
    text.write(1, 10, "A", 7, 0);
    text.write(25, 10, "B", 7, 0);
    update(VideoMode::text, 0);
    ASSERT_EQ(parts().size(), 2U);
    EXPECT_LT(parts()[0][3], 16);
    EXPECT_GE(parts()[1][1], 24 * 16);
}

TEST_F(PresenterTest, FindsTheLargeAreasOfOneColourInAChangeWhenAsked) {
    struct Box {
        int x1, y1, x2, y2, colour;
    };
    using Solids = std::vector<std::array<int, 5>>;
    struct Case {
        const char* what;
        std::vector<Box> drawn;
        Solids solids;
    };
    const Case cases[] = {
        {"one box", {{100, 100, 299, 199, 7}}, {{100, 100, 299, 199, 7}}},
        {"too narrow or too low", {{100, 100, 162, 199, 7}, {100, 300, 299, 306, 9}}, {}},
        // The change's band reaches across the unchanged black between the boxes,
        // which is one colour too; the narrow box is not.
        {"two boxes in one band",
         {{100, 100, 299, 199, 7}, {400, 100, 449, 199, 3}},
         {{100, 100, 299, 199, 7}, {300, 100, 399, 199, 0}}},
        // A dot splits the row it is on: the rows above and below stay whole, the
        // row itself is too low.
        {"a dot inside",
         {{100, 100, 299, 199, 7}, {200, 150, 200, 150, 1}},
         {{100, 100, 299, 149, 7}, {100, 151, 299, 199, 7}}},
        // Flooded cells: the changed band is one colour but for the cell's number.
        {"cells with a number",
         {{20, 20, 619, 60, 7}, {330, 45, 334, 52, 1}},
         {{20, 20, 619, 44, 7}, {20, 45, 329, 52, 7}, {335, 45, 619, 52, 7}, {20, 53, 619, 60, 7}}},
        // A "1" near the right end whose foot sticks out to the left: the rows
        // beside it make one rectangle, narrowed to the foot, down past the number.
        {"a number near the end",
         {{20, 20, 619, 79, 7}, {590, 40, 592, 51, 1}, {587, 41, 592, 42, 1}},
         {{20, 20, 619, 39, 7}, {20, 40, 586, 79, 7}}},
    };
    for (const Case& c : cases) {
        graphics.clear(0);
        presenter.invalidate();
        presenter.find_solids(true);
        update(VideoMode::graphics);
        EXPECT_TRUE(presenter.changed_solids().empty()) << c.what << ": the whole picture";
        for (const Box& box : c.drawn) graphics.fill_box(box.x1, box.y1, box.x2, box.y2, box.colour);
        update(VideoMode::graphics);
        Solids found;
        for (const Presenter::Solid& solid : presenter.changed_solids()) {
            found.push_back({solid.rect.x1, solid.rect.y1, solid.rect.x2, solid.rect.y2, solid.colour});
        }
        EXPECT_EQ(found, c.solids) << c.what;
    }
    presenter.find_solids(false);
    graphics.fill_box(100, 100, 299, 199, 12);
    update(VideoMode::graphics);
    EXPECT_TRUE(presenter.changed_solids().empty()) << "not asked for";
}

// Whatever is drawn, the areas found are of one colour, large enough, inside the
// part they come from and apart from one another: the display fills them and
// draws only the rest, so an overlap or a stray pixel would show.
TEST_F(PresenterTest, AreasOfOneColourHoldWhateverIsDrawn) {
    std::mt19937 random(7);
    const auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    presenter.find_solids(true);
    std::size_t found = 0;
    for (int round = 0; round < 300; ++round) {
        graphics.clear(0);
        presenter.invalidate();
        update(VideoMode::graphics);
        // Large boxes of few colours, then small specks and lines over them.
        for (int i = between(1, 4); i > 0; --i) {
            const int x = between(0, 500);
            const int y = between(0, 380);
            graphics.fill_box(x, y, x + between(40, 300), y + between(5, 200), between(0, 2) * 7);
        }
        for (int i = between(0, 30); i > 0; --i) {
            const int x = between(0, 639);
            const int y = between(0, 479);
            graphics.fill_box(x, y, x + between(0, 12), y + between(0, 12), between(1, 15));
        }
        update(VideoMode::graphics);
        const std::vector<Presenter::Solid>& solids = presenter.changed_solids();
        const std::vector<DirtyRect>& changed = presenter.changed_parts();
        found += solids.size();
        for (std::size_t i = 0; i < solids.size(); ++i) {
            const DirtyRect& r = solids[i].rect;
            EXPECT_GE(r.x2 - r.x1 + 1, Presenter::solid_width) << round;
            EXPECT_GE(r.y2 - r.y1 + 1, Presenter::solid_height) << round;
            EXPECT_TRUE(std::any_of(changed.begin(), changed.end(),
                                    [&r](const DirtyRect& part) {
                                        return part.x1 <= r.x1 && r.x2 <= part.x2 && part.y1 <= r.y1 && r.y2 <= part.y2;
                                    }))
                << round << ": outside the parts";
            int strays = 0;
            for (int y = r.y1; y <= r.y2; ++y) {
                for (int x = r.x1; x <= r.x2; ++x) strays += graphics.at(x, y) != solids[i].colour ? 1 : 0;
            }
            EXPECT_EQ(strays, 0) << round << ": pixels of another colour";
            for (std::size_t j = 0; j < i; ++j) {
                const DirtyRect& o = solids[j].rect;
                EXPECT_TRUE(r.x2 < o.x1 || o.x2 < r.x1 || r.y2 < o.y1 || o.y2 < r.y1) << round << ": an overlap";
            }
        }
    }
    EXPECT_GT(found, 300U) << "hardly any found";
}

TEST(KeyBuffer, HoldsFifteenKeysAsThePcDoes) {
    KeyBuffer keys;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(keys.push(std::string(1, static_cast<char>('a' + i))), i < 15);
    EXPECT_EQ(keys.size(), 15U);
    EXPECT_EQ(keys.pop(), "a");
    EXPECT_TRUE(keys.push("q"));
    std::string rest;
    while (!keys.empty()) rest += keys.pop();
    EXPECT_EQ(rest, "bcdefghijklmnoq");
    EXPECT_EQ(keys.pop(), "");
}

}  // namespace
}  // namespace sapperon
