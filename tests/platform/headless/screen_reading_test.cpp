#include "platform/headless/screen_reading.hpp"

#include <gtest/gtest.h>

#include "platform/vga_fonts.hpp"

namespace sapperon::headless {
namespace {

// Draws a character of the 8x8 font with its top-left pixel at (x, y).
void draw_glyph(Framebuffer& framebuffer, std::uint8_t code, int x, int y, int colour) {
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            if ((font_8x8_row(code, row) >> (7 - column)) & 1) framebuffer.plot(x + column, y + row, colour);
        }
    }
}

TEST(ReadGraphicsScreen, MatchesCellsAgainstTheWholeFont) {
    Framebuffer framebuffer;
    // Row 2, column 3 is the cell at (16, 8); any colour but 0 counts as lit.
    draw_glyph(framebuffer, 'A', 16, 8, 15);
    draw_glyph(framebuffer, 'b', 24, 8, 4);
    draw_glyph(framebuffer, 0xDC, 40, 8, 9);
    EXPECT_EQ(read_graphics_screen(framebuffer, 2, 3, 5), "Ab \xDC ");
}

TEST(ReadGraphicsScreen, PositionsAreRoundedHalfToEven) {
    Framebuffer framebuffer;
    draw_glyph(framebuffer, 'Z', 16, 8, 15);
    draw_glyph(framebuffer, 'Z', 20, 20, 15);                         // at row 3.5, column 3.5
    EXPECT_EQ(read_graphics_screen(framebuffer, 2, 3.0625, 1), "Z");  // x 16.5 gives 16
    EXPECT_EQ(read_graphics_screen(framebuffer, 2, 3.1875, 1), "?");  // x 17.5 gives 18
    EXPECT_EQ(read_graphics_screen(framebuffer, 3.5, 3.5, 1), "Z");
}

TEST(ReadGraphicsScreen, UnknownPatternsAndCellsOffTheScreen) {
    Framebuffer framebuffer;
    framebuffer.plot(3, 3, 1);             // a lone dot is no character of the 8x8 font
    framebuffer.fill_box(8, 0, 15, 7, 1);  // a solid cell is the full block
    draw_glyph(framebuffer, 'Q', 632, 472, 2);
    EXPECT_EQ(read_graphics_screen(framebuffer, 1, 1, 2), "?\xDB");
    EXPECT_EQ(read_graphics_screen(framebuffer, 60, 80, 3), "Q  ");
    EXPECT_EQ(read_graphics_screen(framebuffer, -5, 1, 2), "  ");
}

TEST(ReadTextScreen, ReadsTheCodesOfARow) {
    TextScreen screen;
    screen.write(3, 78, "OK\xDC", 15, 1);
    EXPECT_EQ(read_text_screen(screen, 3, 77, 5), " OK\xDC ");
    EXPECT_EQ(read_text_screen(screen, 26, 1, 2), "  ");
}

}  // namespace
}  // namespace sapperon::headless
