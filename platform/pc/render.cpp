/*
 * Draws a text screen cell by cell, or copies a framebuffer whole, into an IndexedImage that holds
 * palette indices rather than colours, so the palette is applied later.
 */
#include "platform/pc/render.hpp"

#include "platform/vga_fonts.hpp"

namespace sapperon {

IndexedImage render_text_screen(const TextScreen& screen, const TextRenderOptions& options) {
    IndexedImage image;
    image.width = TextScreen::columns * options.cell_width;
    image.height = TextScreen::rows * 16;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    // Rows and columns count from 1, like the cursor position, hence the subtractions below.
    for (int row = 1; row <= TextScreen::rows; ++row) {
        for (int column = 1; column <= TextScreen::columns; ++column) {
            const TextCellContent& cell = screen.cell(row, column);
            const bool cursor_here =
                options.cursor_visible && row == screen.cursor_row() && column == screen.cursor_column();
            // The hidden phase blanks the glyph alone: the background stays, and the cursor, set
            // afterwards, still shows.
            const bool glyph_shown = !cell.blink() || options.blink_visible;
            for (int y = 0; y < 16; ++y) {
                std::uint8_t bits = glyph_shown ? font_8x16_row(cell.code, y) : 0;
                // The underline cursor of VGA text mode: the BIOS sets scan lines 13 and 14 of
                // the 16 (cursor start 0Dh, end 0Eh).
                if (cursor_here && (y == 13 || y == 14)) bits = 0xFF;
                for (int x = 0; x < options.cell_width; ++x) {
                    bool lit = false;
                    if (x < 8) {
                        // Bit 7 is the leftmost pixel: 0x80 lights only x = 0.
                        lit = ((bits >> (7 - x)) & 1) != 0;
                    } else {
                        // VGA's ninth column repeats the eighth for the line-drawing characters.
                        lit = cell.code >= 0xC0 && cell.code <= 0xDF && (bits & 1) != 0;
                        // Without this the underline would have a gap at x = 8 for codes outside
                        // C0h to DFh.
                        if (cursor_here && (y == 13 || y == 14)) lit = true;
                    }
                    const int px = (column - 1) * options.cell_width + x;
                    const int py = (row - 1) * 16 + y;
                    // With 9-pixel cells, row 2, column 3, x = 8, y = 0 gives px 26, py 16 and
                    // index 16 * 720 + 26 = 11546.
                    image.pixels[static_cast<std::size_t>(py) * image.width + px] =
                        static_cast<std::uint8_t>(lit ? cell.foreground() : cell.background());
                }
            }
        }
    }
    return image;
}

IndexedImage render_graphics_screen(const Framebuffer& framebuffer) {
    IndexedImage image;
    image.width = Framebuffer::width;
    image.height = Framebuffer::height;
    // A copy, so later drawing in the framebuffer leaves the image unchanged.
    image.pixels.assign(framebuffer.data(), framebuffer.data() + static_cast<std::size_t>(image.width) * image.height);
    return image;
}

}  // namespace sapperon
