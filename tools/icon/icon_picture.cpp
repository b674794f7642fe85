#include "tools/icon/icon_picture.hpp"

#include <stdexcept>

#include "game/board_drawing.hpp"
#include "gfx/drawing.hpp"

namespace sapperon::icon {

namespace {

// The art's top-left pixel on the screen it is drawn on.  The flag's sprite sits
// 3 pixels in and 4 down from a board cell's corner, 14 wide and 12 high: the
// 16-pixel square from (2, 2) holds it whole, with the cell's edges drawn around.
constexpr int art_left = 2;
constexpr int art_top = 2;

}  // namespace

IndexedImage draw_icon(int size) {
    if (size < art_size || size % art_size != 0) throw std::invalid_argument("an icon's size is a multiple of 16");
    Framebuffer screen;
    draw_bevel_frame(screen, art_left, art_top, art_left + art_size - 1, art_top + art_size - 1, covered_look);
    draw_cell_glyph(screen, 0, 0, "F");

    const int scale = size / art_size;
    IndexedImage icon{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            icon.pixels[static_cast<std::size_t>(y) * size + x] = screen.at(art_left + x / scale, art_top + y / scale);
    return icon;
}

}  // namespace sapperon::icon
