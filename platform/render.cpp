/*
 * Turns the text screen or the framebuffer into an IndexedImage, one palette index per pixel, and
 * writes such an image as an RGB PNG through libpng. Colours stay indices until write_png looks
 * them up in vga_palette, one row at a time. The renderers only read their screen and keep no
 * state between calls.
 */
#include "platform/render.hpp"

#include <png.h>

#include <cstdio>

#include "platform/vga_fonts.hpp"

namespace sapperon {

// Cells are 16 pixels high and cell_width wide, so 80 columns give 640 pixels at width 8 and 720
// at width 9. Cursor and blink phase come from the options, so the caller decides which moment of
// the blinking is drawn.
IndexedImage render_text_screen(const TextScreen& screen, const TextRenderOptions& options) {
    IndexedImage image;
    image.width = TextScreen::columns * options.cell_width;
    image.height = TextScreen::rows * 16;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    for (int row = 1; row <= TextScreen::rows; ++row) {
        for (int column = 1; column <= TextScreen::columns; ++column) {
            const TextCellContent& cell = screen.cell(row, column);
            const bool cursor_here =
                options.cursor_visible && row == screen.cursor_row() && column == screen.cursor_column();
            // In the hidden phase a blinking cell shows only its background, though the cursor can
            // still be drawn over it.
            const bool glyph_shown = !cell.blink() || options.blink_visible;
            for (int y = 0; y < 16; ++y) {
                std::uint8_t bits = glyph_shown ? font_8x16_row(cell.code, y) : 0;
                if (cursor_here && y >= 14) bits = 0xFF;  // the underline cursor of VGA text mode
                for (int x = 0; x < options.cell_width; ++x) {
                    bool lit = false;
                    if (x < 8) {
                        // Bit 7 is the leftmost pixel of the glyph row.
                        lit = ((bits >> (7 - x)) & 1) != 0;
                    } else {
                        // VGA's ninth column repeats the eighth for the line-drawing characters.
                        lit = cell.code >= 0xC0 && cell.code <= 0xDF && (bits & 1) != 0;
                        // Without this the underline would stop one pixel short of the cell's
                        // right edge for other characters.
                        if (cursor_here && y >= 14) lit = true;
                    }
                    const int px = (column - 1) * options.cell_width + x;
                    const int py = (row - 1) * 16 + y;
                    // Rows and columns count from 1, pixels from 0: with 9-pixel cells, row 2,
                    // column 3 starts at px 18, py 16, index 16 * 720 + 18 = 11538.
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
    image.pixels.assign(framebuffer.data(), framebuffer.data() + static_cast<std::size_t>(image.width) * image.height);
    return image;
}

bool write_png(const std::string& path, const IndexedImage& image) {
    // Everything with a destructor is made before libpng may jump back to the
    // setjmp below, which would skip it.
    std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The null checks come first because setjmp needs a valid png. It returns 0 when called
    // directly; a later libpng error jumps back here with a nonzero value and takes the cleanup
    // branch.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        // libpng failed, above all on a write that did not go through.
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The mask keeps the index within the 16 colours, so a pixel of 17 would use entry 1.
            const std::uint32_t rgb = vga_palette[image.pixels[static_cast<std::size_t>(y) * image.width + x] & 15];
            row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<png_byte>(rgb >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(rgb >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(rgb);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still buffers, so a full disk may show up only here.
    return std::fclose(file) == 0;
}

}  // namespace sapperon
