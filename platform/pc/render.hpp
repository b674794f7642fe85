#pragma once
// Turning the screens into pictures, for the backends: the VGA palette, the text
// screen drawn with the 8x16 font (PNG files of them: png_file.hpp).
#include <array>
#include <cstdint>
#include <vector>

#include "platform/framebuffer.hpp"
#include "platform/text_screen.hpp"

namespace sapperon {

// The standard 16-colour VGA palette as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> vga_palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // palette indices, row by row
};

struct TextRenderOptions {
    int cell_width = 8;           // 8, or 9 as VGA text mode shows it
    bool blink_visible = true;    // the phase of blinking characters
    bool cursor_visible = false;  // draw the cursor (an underline in the cell's foreground)
};

// The 80x25 text screen as a picture of 80 x cell_width by 400 pixels.
IndexedImage render_text_screen(const TextScreen& screen, const TextRenderOptions& options);
// The graphics screen as a picture.
IndexedImage render_graphics_screen(const Framebuffer& framebuffer);

}  // namespace sapperon
