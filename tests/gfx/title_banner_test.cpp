#include <gtest/gtest.h>

#include "gfx/drawing.hpp"
#include "screen_checks.hpp"

namespace sapperon {
namespace {

using testing::Box;
using testing::changed_box;
using testing::inside;
using testing::screen_of;

struct Block {
    int fill, light, dark;
};

// An 8x8 block whose top-left pixel is (x, y), as the bevel frame draws it.
void expect_block(const Framebuffer& screen, int x, int y, Block colours) {
    for (int dy = 0; dy < 8; ++dy) {
        for (int dx = 0; dx < 8; ++dx) {
            int expected = colours.fill;
            if (dx == 0 || dy == 0) expected = colours.light;
            if (dx == 7 || dy == 7) expected = colours.dark;
            ASSERT_EQ(screen.at(x + dx, y + dy), expected)
                << "block at " << x << "," << y << " pixel " << dx << "," << dy;
        }
    }
}

// Row 1.2 is a shade above 1.2 as a float: 8 x 1.2 - 8 rounds to block row 2.
TEST(TitleBanner, BlocksOfTheMainMenuPosition) {
    Framebuffer screen = screen_of(0);
    draw_title_banner(screen, "EE", 1.2F, 2.0F);  // "E" has its top-left pixel lit
    expect_block(screen, 64, 16, {14, 15, 10});
    expect_block(screen, 128, 16, {14, 15, 10});
    EXPECT_EQ(screen.at(63, 16), 0);
    EXPECT_EQ(screen.at(64, 15), 0);
}

// The full block lights every pixel of its cell: 64 blocks in three colour bands.
TEST(TitleBanner, EveryLitPixelIsARaisedBlock) {
    const Framebuffer before = screen_of(1);
    Framebuffer screen = before;
    draw_title_banner(screen, " \xDB", 3, 1.5F);  // blocks from (64 + 32, 128)
    ASSERT_EQ(changed_box(before, screen), (Box{96, 128, 159, 191}));
    for (int r = 0; r < 8; ++r) {
        const Block colours = r < 2 ? Block{14, 15, 10} : r < 5 ? Block{10, 14, 2} : Block{2, 10, 6};
        for (int j = 0; j < 8; ++j) expect_block(screen, 96 + 8 * j, 128 + 8 * r, colours);
    }
}

// Unlit font pixels leave the screen alone: the banner stays inside its letters'
// cells, and a space draws nothing at all.
TEST(TitleBanner, UnlitPixelsDrawNothing) {
    const Framebuffer before = screen_of(9);
    Framebuffer screen = before;
    draw_title_banner(screen, "SAPPERON", 1.2F, 2.0F);
    const auto box = changed_box(before, screen);
    ASSERT_TRUE(box.has_value());
    EXPECT_TRUE(inside(box->x1, box->y1, {64, 16, 575, 79}) && inside(box->x2, box->y2, {64, 16, 575, 79})) << *box;
    EXPECT_EQ(screen.at(64, 16), 9) << "the S has no pixel in its top-left corner";
    expect_block(screen, 72, 16, {14, 15, 10});

    screen.take_dirty();
    draw_title_banner(screen, " ", 1, 1);
    draw_title_banner(screen, "", 1, 1);
    EXPECT_FALSE(screen.dirty());
}

}  // namespace
}  // namespace sapperon
