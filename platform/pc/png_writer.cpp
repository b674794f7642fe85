// Pictures of the screens as PNG files, through libpng.  Kept apart from the
// rendering so that backends without libpng (the browser) can still render.
#include <png.h>

#include <cstdio>

#include "platform/pc/png_file.hpp"

namespace sapperon {

bool write_png(const std::string& path, const IndexedImage& image) {
    // Everything with a destructor is made before libpng may jump back to the
    // setjmp below, which would skip it.
    std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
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
            const std::uint32_t rgb = vga_palette[image.pixels[static_cast<std::size_t>(y) * image.width + x] & 15];
            row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<png_byte>(rgb >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(rgb >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(rgb);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace sapperon
