/*
 * Checks draw_bevel_frame by drawing on a copy of a one-colour screen and comparing the copy with
 * the untouched original. The changed box shows how far the drawing reached, and the loops over
 * single pixels show which of fill, light edge and dark edge owns each place. The background
 * colour must differ from the colours drawn, or a drawn pixel would pass for an untouched one.
 */
#include <gtest/gtest.h>

#include "gfx/drawing.hpp"
#include "screen_checks.hpp"

namespace sapperon {
namespace {

using testing::Box;
using testing::changed_box;
using testing::inside;
using testing::screen_of;

// The menu button: light left and top, dark bottom and right, the dark edges
// drawn last so that they own the corners (230, 196) and (250, 176).
TEST(BevelFrame, RaisedButton) {
    const Framebuffer before = screen_of(1);
    Framebuffer screen = before;
    draw_bevel_frame(screen, 230, 176, 250, 196, 7, 15, 8);
    // Both corners belong to the rectangle, so it is 21 pixels wide and 21 high. This catches
    // strays outside it, which the loop below does not visit.
    ASSERT_EQ(changed_box(before, screen), (Box{230, 176, 250, 196}));
    for (int y = 176; y <= 196; ++y) {
        for (int x = 230; x <= 250; ++x) {
            int expected = 7;
            if (x == 230 || y == 176) expected = 15;
            if (x == 250 || y == 196) expected = 8;
            ASSERT_EQ(screen.at(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(screen.at(230, 176), 15);
    EXPECT_EQ(screen.at(230, 196), 8);
    EXPECT_EQ(screen.at(250, 176), 8);
    EXPECT_EQ(screen.at(250, 196), 8);
}

// The changed box gives only the outer extent, so a hole inside would go unseen; the loop rules
// that out. The box starting at row 100 shows that the rows above keep their colour.
TEST(BevelFrame, BlankingSetsEveryPixelOfTheRectangle) {
    const Framebuffer before = screen_of(9);
    Framebuffer screen = before;
    draw_bevel_frame(screen, 0, 100, 639, 479, 0, 0, 0);
    EXPECT_EQ(changed_box(before, screen), (Box{0, 100, 639, 479}));
    for (int y = 100; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(screen.at(x, y), 0) << x << "," << y;
}

// The three flags state by hand which parts should appear, so the test does not repeat the rule it
// checks. The output operator lets GoogleTest name the colours of a failing case.
struct SkippedParts {
    std::int16_t fill, light, dark;
    bool fill_drawn, light_drawn, dark_drawn;
    friend std::ostream& operator<<(std::ostream& out, const SkippedParts& p) {
        return out << "fill " << p.fill << ", light " << p.light << ", dark " << p.dark;
    }
};

class BevelFrameParts : public ::testing::TestWithParam<SkippedParts> {};

// A colour of 16 or more leaves its part out and the screen under it as it was;
// anything less, negative values too, is drawn.
TEST_P(BevelFrameParts, OnlyPartsBelowSixteenAreDrawn) {
    const SkippedParts p = GetParam();
    const Framebuffer before = screen_of(5);
    Framebuffer screen = before;
    draw_bevel_frame(screen, 10, 20, 30, 50, p.fill, p.light, p.dark);
    const int old_colour = 5;
    // The low four bits are what reaches the screen: -1 gives 15, -2 gives 14 and -3 gives 13. For
    // a skipped part the masked value is not used, as its flag is false.
    const int fill = p.fill & 15, light = p.light & 15, dark = p.dark & 15;
    for (int y = 15; y <= 55; ++y) {
        for (int x = 5; x <= 35; ++x) {
            int expected = old_colour;
            if (inside(x, y, {11, 21, 29, 49})) {
                if (p.fill_drawn) expected = fill;
            } else if (inside(x, y, {10, 20, 30, 50})) {
                // The corners (10, 50) and (30, 20) lie on both edges. The dark colour is assigned
                // last and wins there, but when dark is left out the light one remains.
                const bool on_dark_edge = x == 30 || y == 50;
                const bool on_light_edge = x == 10 || y == 20;
                if (on_light_edge && p.light_drawn) expected = light;
                if (on_dark_edge && p.dark_drawn) expected = dark;
            }
            ASSERT_EQ(screen.at(x, y), expected) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, BevelFrameParts,
                         ::testing::Values(SkippedParts{7, 15, 16, true, true, false},  // corners stay light
                                           SkippedParts{7, 16, 8, true, false, true},
                                           SkippedParts{16, 12, 4, false, true, true},  // an outline
                                           SkippedParts{4, 16, 17, true, false, false},
                                           SkippedParts{16, 16, 16, false, false, false},
                                           SkippedParts{-1, -2, -3, true, true, true}));

// Too narrow for an interior: only the edges are drawn.
TEST(BevelFrame, NarrowRectangleHasNoFill) {
    // Columns 10 and 11 are both edges, and so is the single row 10 of the second rectangle. With
    // both edge colours at 16 nothing hides a fill, so one pixel of colour 4 would show up as a
    // change.
    const Framebuffer before = screen_of(5);
    Framebuffer screen = before;
    draw_bevel_frame(screen, 10, 10, 11, 30, 4, 16, 16);
    draw_bevel_frame(screen, 20, 10, 40, 10, 4, 16, 16);
    EXPECT_EQ(changed_box(before, screen), std::nullopt);
}

}  // namespace
}  // namespace sapperon
