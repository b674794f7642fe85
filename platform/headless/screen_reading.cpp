/*
 * Recovers character codes from either screen. On the text screen they are taken straight from the
 * cells; on the graphics screen each 8x8 cell is packed into one 64-bit number and looked up in a
 * table made from the font. Both packings must therefore agree bit for bit.
 */
#include "platform/headless/screen_reading.hpp"

#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "platform/vga_fonts.hpp"

namespace sapperon::headless {

namespace {

int nearest(double value) {
    const double rounded = std::nearbyint(value);  // halves to even
    // Written as a negated test so that NaN, which fails both comparisons, ends here too. The
    // result lies far off either screen, and the cast below never sees a value outside int.
    if (!(rounded > -1e6 && rounded < 1e6)) return -1'000'000;
    return static_cast<int>(rounded);
}

// The eight rows of a cell's bits in one number, the top row in the lowest byte.
using Pattern = std::uint64_t;

const std::unordered_map<Pattern, std::uint8_t>& glyph_patterns() {
    static const auto patterns = [] {
        std::unordered_map<Pattern, std::uint8_t> map;
        for (unsigned code = 0; code < 256; ++code) {
            Pattern pattern = 0;
            for (int row = 0; row < 8; ++row) {
                pattern |= static_cast<Pattern>(font_8x8_row(static_cast<std::uint8_t>(code), row)) << (8 * row);
            }
            // A glyph without lit pixels stays out of the map: read_graphics_screen answers ' '
            // for pattern 0 before it looks here.
            if (pattern != 0) map.try_emplace(pattern, static_cast<std::uint8_t>(code));  // the lowest code wins
        }
        return map;
    }();
    return patterns;
}

Pattern cell_pattern(const Framebuffer& framebuffer, int left, int top) {
    Pattern pattern = 0;
    for (int row = 0; row < 8; ++row) {
        const int y = top + row;
        if (y < 0 || y >= Framebuffer::height) continue;
        unsigned bits = 0;
        for (int column = 0; column < 8; ++column) {
            const int x = left + column;
            const bool lit = x >= 0 && x < Framebuffer::width && framebuffer.at(x, y) != 0;
            // The leftmost pixel ends up in the highest bit: a row with only column 0 lit gives
            // 128. This has to be the bit order of font_8x8_row.
            bits = (bits << 1) | (lit ? 1U : 0U);
        }
        pattern |= static_cast<Pattern>(bits) << (8 * row);
    }
    return pattern;
}

}  // namespace

std::string read_text_screen(const TextScreen& screen, double row, double column, int length) {
    const int r = nearest(row);
    const int c = nearest(column);
    std::string codes;
    for (int k = 0; k < length; ++k) {
        const int at = c + k;
        const bool on_screen = r >= 1 && r <= TextScreen::rows && at >= 1 && at <= TextScreen::columns;
        codes += on_screen ? static_cast<char>(screen.cell(r, at).code) : ' ';
    }
    return codes;
}

std::string read_graphics_screen(const Framebuffer& framebuffer, double row, double column, int length) {
    const int top = nearest(8 * row - 8);
    const auto& patterns = glyph_patterns();
    std::string codes;
    for (int k = 0; k < length; ++k) {
        // With column 2, the cell for k = 3 starts at 16 - 8 + 24 = 32.
        const int left = nearest(8 * column - 8 + 8.0 * k);
        const Pattern pattern = cell_pattern(framebuffer, left, top);
        if (pattern == 0) {
            codes += ' ';
            continue;
        }
        const auto found = patterns.find(pattern);
        codes += found == patterns.end() ? '?' : static_cast<char>(found->second);
    }
    return codes;
}

}  // namespace sapperon::headless
