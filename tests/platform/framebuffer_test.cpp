#include "platform/framebuffer.hpp"

#include <gtest/gtest.h>

namespace sapperon {
namespace {

TEST(Framebuffer, DrawingIsClippedAtTheEdges) {
    Framebuffer fb;
    fb.take_dirty();
    fb.fill_box(-10, -10, 2, 2, 4);
    fb.line(630, 479, 700, 479, 5);
    fb.plot(640, 0, 6);
    fb.plot(-1, 5, 6);
    EXPECT_EQ(fb.at(0, 0), 4);
    EXPECT_EQ(fb.at(2, 2), 4);
    EXPECT_EQ(fb.at(3, 3), 0);
    EXPECT_EQ(fb.at(639, 479), 5);
    EXPECT_EQ(fb.at(629, 479), 0);
    const DirtyRect d = fb.take_dirty();
    EXPECT_EQ(d.x1, 0);
    EXPECT_EQ(d.y1, 0);
    EXPECT_EQ(d.x2, 639);
    EXPECT_EQ(d.y2, 479);
    EXPECT_TRUE(fb.take_dirty().empty());
}

// Boxes of every width from a single column to wider than a cell, each on a
// screen of another colour: exactly the box's pixels change, and the changed
// area is the box itself.
TEST(Framebuffer, BoxesOfEveryWidthPaintExactlyTheirPixels) {
    for (int box_width = 1; box_width <= 70; ++box_width) {
        Framebuffer fb;
        fb.clear(9);
        fb.take_dirty();
        const int x1 = 101, y1 = 37, x2 = x1 + box_width - 1, y2 = 49;
        fb.fill_box(x1, y1, x2, y2, 0x13);  // only the colour's low four bits count
        int wrong = 0;
        for (int y = y1 - 2; y <= y2 + 2; ++y)
            for (int x = x1 - 10; x <= x2 + 10; ++x) {
                const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
                if (fb.at(x, y) != (inside ? 3 : 9)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "width " << box_width;
        const DirtyRect d = fb.take_dirty();
        EXPECT_EQ(d.x1, x1);
        EXPECT_EQ(d.y1, y1);
        EXPECT_EQ(d.x2, x2);
        EXPECT_EQ(d.y2, y2);
    }
}

TEST(Framebuffer, LinesIncludeBothEndPoints) {
    Framebuffer fb;
    fb.line(10, 10, 13, 16, 2);
    EXPECT_EQ(fb.at(10, 10), 2);
    EXPECT_EQ(fb.at(13, 16), 2);
    fb.line(20, 5, 20, 1, 3);
    for (int y = 1; y <= 5; ++y) EXPECT_EQ(fb.at(20, y), 3);
}

}  // namespace
}  // namespace sapperon
