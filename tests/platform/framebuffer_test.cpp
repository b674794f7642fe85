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
