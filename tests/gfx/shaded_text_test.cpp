#include <gtest/gtest.h>

#include "gfx/drawing.hpp"
#include "platform/vga_fonts.hpp"
#include "screen_checks.hpp"

namespace sapperon {
namespace {

using testing::Box;
using testing::changed_box;
using testing::screen_of;

struct Placement {
    float row, column;
    Box cell;  // the pixels a single space changes
    friend std::ostream& operator<<(std::ostream& out, const Placement& p) {
        return out << "row " << p.row << ", column " << p.column;
    }
};

class ShadedTextPlacement : public ::testing::TestWithParam<Placement> {};

// A space is an opaque cell of colour 0, nine pixels wide.
TEST_P(ShadedTextPlacement, SpaceBlanksItsCellAndOneColumnMore) {
    const Placement p = GetParam();
    const Framebuffer before = screen_of(5);
    Framebuffer screen = before;
    draw_shaded_text(screen, " ", p.row, p.column, 15, 11, 3);
    EXPECT_EQ(changed_box(before, screen), p.cell);
    for (int y = p.cell.y1; y <= p.cell.y2; ++y)
        for (int x = p.cell.x1; x <= p.cell.x2; ++x) ASSERT_EQ(screen.at(x, y), 0) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Positions, ShadedTextPlacement,
                         ::testing::Values(Placement{1, 1, {0, 0, 8, 7}},
                                           Placement{60, 80, {632, 472, 639, 479}},  // clipped at the edge
                                           Placement{1, 52.5F, {412, 0, 420, 7}}, Placement{1, 21.5F, {164, 0, 172, 7}},
                                           Placement{2.5F, 1, {0, 12, 8, 19}},
                                           // 8 x 1.0625 - 8 = 0.5 and 8 x 1.1875 - 8 = 1.5: halves go to even
                                           Placement{1.0625F, 1.0625F, {0, 0, 8, 7}},
                                           Placement{1.1875F, 1.1875F, {2, 2, 10, 9}}));

// "AB" at row 2, column 3 owns x 16 to 32, y 8 to 15: lit font pixels in the band
// colours, everything else 0.
TEST(ShadedText, CharactersAreOpaqueCellsInThreeBands) {
    const Framebuffer before = screen_of(5);
    Framebuffer screen = before;
    draw_shaded_text(screen, "AB", 2, 3, 15, 11, 3);
    ASSERT_EQ(changed_box(before, screen), (Box{16, 8, 32, 15}));
    const int band[8] = {15, 15, 11, 11, 11, 3, 3, 3};
    for (int r = 0; r < 8; ++r) {
        for (int x = 16; x <= 32; ++x) {
            const int k = (x - 16) / 8;
            const int j = (x - 16) % 8;
            const bool lit = k < 2 && (font_8x8_row(static_cast<std::uint8_t>("AB"[k]), r) & (0x80 >> j)) != 0;
            ASSERT_EQ(screen.at(x, 8 + r), lit ? band[r] : 0) << x << "," << 8 + r;
        }
    }
    // The bands are really there: "A" has lit pixels in all three.
    EXPECT_EQ(screen.at(18, 8), 15);
    EXPECT_EQ(screen.at(16, 10), 11);
    EXPECT_EQ(screen.at(16, 13), 3);
}

// Without an erase, the 3 of the longer old text stays, less its first column.
TEST(ShadedText, ShorterTextLeavesTheRestOfTheOldOne) {
    Framebuffer old_text;
    draw_shaded_text(old_text, "123", 3, 4, 15, 7, 8);
    Framebuffer screen = old_text;
    draw_shaded_text(screen, "12", 3, 4, 15, 7, 8);
    const int x3 = 24 + 16;  // the 3's cell
    for (int y = 16; y < 24; ++y) {
        EXPECT_EQ(screen.at(x3, y), 0);
        for (int x = x3 + 1; x <= x3 + 8; ++x) ASSERT_EQ(screen.at(x, y), old_text.at(x, y)) << x << "," << y;
    }
    EXPECT_NE(old_text.at(x3, 17), 0) << "the 3 has lit pixels in its first column";
    // Only that column changed.
    EXPECT_EQ(changed_box(old_text, screen), (Box{x3, 17, x3, 21}));
}

TEST(ShadedText, CodesAbove127UseTheSameFontTable) {
    Framebuffer screen = screen_of(5);
    draw_shaded_text(screen, "\xDB", 1, 1, 14, 12, 4);  // the full block
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) ASSERT_EQ(screen.at(x, y), y < 2 ? 14 : y < 5 ? 12 : 4);
        EXPECT_EQ(screen.at(8, y), 0);
    }
}

TEST(ShadedText, EmptyTextDrawsNothing) {
    Framebuffer screen;
    screen.take_dirty();
    draw_shaded_text(screen, "", 10, 10, 15, 7, 8);
    EXPECT_FALSE(screen.dirty());
}

}  // namespace
}  // namespace sapperon
