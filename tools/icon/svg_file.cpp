/*
 * Builds the SVG text in memory, row by row, with rectangles that cover each pixel exactly once,
 * so their order does not matter.
 */
#include "tools/icon/svg_file.hpp"

#include <cstdio>

namespace sapperon::icon {

std::string encode_svg(const IndexedImage& image) {
    const std::string width = std::to_string(image.width);
    const std::string height = std::to_string(image.height);
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
        "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = &image.pixels[static_cast<std::size_t>(y) * image.width];
        for (int x = 0; x < image.width;) {
            // Starting one past x guarantees progress: a row 7 7 7 2 gives widths 3 and 1.
            int end = x + 1;
            while (end < image.width && row[end] == row[x]) ++end;
            // Holds "#", six digits and the terminating null; masking off the colour's top byte
            // keeps %06x from printing more and being cut short.
            char colour[8];
            std::snprintf(colour, sizeof colour, "#%06x", static_cast<unsigned>(vga_palette[row[x] & 15] & 0xffffff));
            text += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                    std::to_string(end - x) + "\" height=\"1\" fill=\"" + colour + "\"/>\n";
            x = end;
        }
    }
    text += "</svg>\n";
    return text;
}

}  // namespace sapperon::icon
