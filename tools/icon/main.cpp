// Makes the game's icon at build time, with the game's own drawing code:
//   sapperon-icon png FILE SIZE      the icon as a PNG file, SIZE pixels square
//   sapperon-icon maskable FILE SIZE the same for masks of any shape (a web app's
//                                    round or rounded icon): the picture smaller,
//                                    in the middle, on the covered cell's grey
//   sapperon-icon source FILE SIZE   a C++ source with its pixels, for the window
//   sapperon-icon ico FILE           a Windows icon file of the sizes Windows uses
//   sapperon-icon svg FILE           the icon as a scalable picture
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "tools/icon/ico_file.hpp"
#include "tools/icon/icon_picture.hpp"
#include "tools/icon/png_file.hpp"
#include "tools/icon/svg_file.hpp"

namespace {

std::vector<std::uint8_t> source_file(const sapperon::IndexedImage& icon) {
    std::string text =
        "// Made by tools/icon at build time (sapperon-icon source): the game's icon,\n"
        "// palette indices row by row, for the window.\n"
        "#include \"platform/sdl/window_icon.hpp\"\n\n"
        "namespace sapperon::sdl {\n\n"
        "const int window_icon_size = " +
        std::to_string(icon.width) +
        ";\n"
        "const std::uint8_t window_icon_pixels[] = {\n";
    for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
        text += std::to_string(icon.pixels[i]);
        text += (i + 1) % 32 == 0 ? ",\n" : ",";
    }
    text += "};\n\n}  // namespace sapperon::sdl\n";
    return {text.begin(), text.end()};
}

// The picture at 9/16 of the square (a whole multiple of its 16 pixels), inside
// the circle of 80 % that every mask keeps, with the cell's grey round it.
sapperon::IndexedImage maskable_icon(int size) {
    constexpr std::uint8_t cell_grey = 7;
    const int art = size * 9 / 16 / sapperon::icon::art_size * sapperon::icon::art_size;
    const sapperon::IndexedImage picture = sapperon::icon::draw_icon(art);
    sapperon::IndexedImage image{size, size,
                                 std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size, cell_grey)};
    const int offset = (size - art) / 2;
    for (int y = 0; y < art; ++y)
        for (int x = 0; x < art; ++x)
            image.pixels[static_cast<std::size_t>(y + offset) * size + x + offset] =
                picture.pixels[static_cast<std::size_t>(y) * art + x];
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && (std::string_view(argv[1]) == "ico" || std::string_view(argv[1]) == "svg")) {
        std::vector<std::uint8_t> bytes;
        if (std::string_view(argv[1]) == "ico") {
            bytes = sapperon::icon::encode_ico(sapperon::icon::ico_sizes);
        } else {
            const std::string svg = sapperon::icon::encode_svg(sapperon::icon::draw_icon(sapperon::icon::art_size));
            bytes.assign(svg.begin(), svg.end());
        }
        if (!sapperon::icon::write_file(argv[2], bytes)) {
            std::fprintf(stderr, "sapperon-icon: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    const std::string_view kind = argc == 4 ? std::string_view(argv[1]) : std::string_view();
    if (kind != "png" && kind != "maskable" && kind != "source") {
        std::fprintf(stderr, "usage: sapperon-icon png|maskable|source FILE SIZE, or sapperon-icon ico|svg FILE\n");
        return 2;
    }
    try {
        const int size = std::stoi(argv[3]);
        const sapperon::IndexedImage icon = kind == "maskable" ? maskable_icon(size) : sapperon::icon::draw_icon(size);
        const bool png = kind != "source";
        if (!sapperon::icon::write_file(argv[2], png ? sapperon::icon::encode_png(icon) : source_file(icon))) {
            std::fprintf(stderr, "sapperon-icon: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sapperon-icon: %s\n", error.what());
        return 2;
    }
    return 0;
}
