/*
 * Checks the icon encoders by taking their output apart again and comparing it with the picture
 * that draw_icon made. The PNG test walks the chunks and unpacks the pixel rows with zlib, which
 * serves as an independent judge of the project's own compressor and checksums. The ICO test then
 * relies on encode_png for the bytes it expects at each directory offset. The picture and SVG
 * tests work on the palette indexes, row by row, at the smallest size and scaled up.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <regex>

#include "tools/icon/ico_file.hpp"
#include "tools/icon/icon_picture.hpp"
#include "tools/icon/png_file.hpp"
#include "tools/icon/svg_file.hpp"

namespace sapperon::icon {
namespace {

// Unpacks a stream expected to hold size bytes. The buffer has one byte to spare, so a stream that
// is one byte too long shows up as a wrong length, and a longer one as a zlib error. On return,
// length holds the count actually written.
std::vector<std::uint8_t> inflate_all(const std::vector<std::uint8_t>& stream, std::size_t size) {
    std::vector<std::uint8_t> out(size + 1);
    uLongf length = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(out.data(), &length, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
    out.resize(length);
    return out;
}

TEST(IconPng, CompressedBytesComeBackWhole) {
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::vector<std::uint8_t>> inputs = {{}, {42}, {1, 1}, std::vector<std::uint8_t>(100000, 9)};
    std::vector<std::uint8_t> noise(5000);
    for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
    inputs.push_back(noise);
    std::vector<std::uint8_t> rows;  // rows that repeat, runs of every length to past the longest match
    // Row 0 changes value at every byte and repeats after 16, while row 39 is made of runs of 40
    // equal bytes.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 700; ++x) rows.push_back(static_cast<std::uint8_t>((x / (y % 40 + 1) + y / 7) % 16));
    inputs.push_back(rows);
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.size());
        // 700 is the row width of the last input; the others get it too, including those shorter
        // than one row.
        EXPECT_EQ(inflate_all(zlib_compress(input, 700), input.size()), input);
    }
}

TEST(IconPng, APictureIsAValidPaletteFile) {
    const IndexedImage icon = draw_icon(48);
    const std::vector<std::uint8_t> png = encode_png(icon);
    ASSERT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    std::vector<std::string> types;
    std::vector<std::uint8_t> image_data;
    // A chunk is a big-endian length, a four-byte type, the data and a four-byte checksum, so it
    // takes 12 bytes more than its data. An empty chunk at offset 8 would put the next one at 20.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        const std::uint8_t* type = &png[at + 4];
        const std::uint32_t stored = (png[at + 8 + length] << 24) | (png[at + 9 + length] << 16) |
                                     (png[at + 10 + length] << 8) | png[at + 11 + length];
        // The checksum covers the type and the data but not the length field, hence length + 4
        // bytes from the type on.
        EXPECT_EQ(crc32(0, type, length + 4), stored);
        types.emplace_back(reinterpret_cast<const char*>(type), 4);
        if (types.back() == "IHDR") {
            // Width 48, height 48, 8 bits per pixel, colour type 3 (palette), then standard
            // compression, standard filtering and no interlacing.
            EXPECT_EQ(std::vector<std::uint8_t>(type + 4, type + 4 + length),
                      (std::vector<std::uint8_t>{0, 0, 0, 48, 0, 0, 0, 48, 8, 3, 0, 0, 0}));
        }
        if (types.back() == "IDAT") image_data.assign(type + 4, type + 4 + length);
        at += 12 + length;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
    // Each row is a filter byte and 48 palette indexes, 49 bytes in all, so row 2 starts at byte
    // 98 and its pixels at 99.
    const std::vector<std::uint8_t> rows = inflate_all(image_data, 49 * 48);
    ASSERT_EQ(rows.size(), 49U * 48U);
    for (int y = 0; y < 48; ++y) {
        EXPECT_EQ(rows[y * 49], 0);  // no filter
        EXPECT_EQ(std::memcmp(&rows[y * 49 + 1], &icon.pixels[y * 48], 48), 0) << "row " << y;
    }
}

TEST(IconIco, HoldsThePngOfEachSizeWhereItsDirectorySays) {
    const std::vector<std::uint8_t> ico = encode_ico(ico_sizes);
    // ICO numbers are little-endian, the reverse of those in a PNG.
    const auto u16 = [&](std::size_t at) { return ico[at] | (ico[at + 1] << 8); };
    const auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    ASSERT_GE(ico.size(), 6U);
    EXPECT_EQ(u16(0), 0);
    EXPECT_EQ(u16(2), 1);
    ASSERT_EQ(u16(4), static_cast<int>(std::size(ico_sizes)));
    // The first picture starts right after the 6-byte header and the 16-byte directory entries;
    // end then moves on by the size of each picture.
    std::size_t end = 6 + 16 * std::size(ico_sizes);
    for (std::size_t i = 0; i < std::size(ico_sizes); ++i) {
        const std::size_t entry = 6 + 16 * i;
        const int size = ico_sizes[i];
        // The size field is one byte, which cannot hold 256, so the format writes that as 0.
        EXPECT_EQ(ico[entry], size == 256 ? 0 : size);
        EXPECT_EQ(ico[entry + 1], size == 256 ? 0 : size);
        const std::vector<std::uint8_t> png = encode_png(draw_icon(size));
        EXPECT_EQ(static_cast<std::size_t>(u32(entry + 8)), png.size());
        EXPECT_EQ(static_cast<std::size_t>(u32(entry + 12)), end) << "the pictures follow each other";
        ASSERT_LE(end + png.size(), ico.size());
        EXPECT_TRUE(std::equal(png.begin(), png.end(), ico.begin() + static_cast<std::ptrdiff_t>(end))) << size;
        end += png.size();
    }
    // Nothing may follow the last picture.
    EXPECT_EQ(end, ico.size());
}

TEST(IconPicture, IsTheFlaggedCellInWholeBlocksAtEverySize) {
    const IndexedImage art = draw_icon(art_size);
    // The covered cell's light and dark edges, its grey face, the flag's red and its black foot.
    EXPECT_EQ(art.pixels[0], 15);
    EXPECT_EQ(art.pixels[art_size * art_size - 1], 8);
    // The index is row times art_size plus column, so this is row 1, column 1.
    EXPECT_EQ(art.pixels[1 * art_size + 1], 7);
    EXPECT_EQ(art.pixels[5 * art_size + 1], 4);
    EXPECT_EQ(art.pixels[13 * art_size + 8], 0);
    for (const int size : {16, 32, 48, 64, 128, 192, 256, 512}) {
        const IndexedImage icon = draw_icon(size);
        ASSERT_EQ(icon.pixels.size(), static_cast<std::size_t>(size) * size);
        const int scale = size / art_size;
        // Every art pixel becomes a square of scale by scale pixels. With art 16 pixels wide, size
        // 48 gives scale 3, and the pixel at x 47, y 5 must match art column 15, row 1.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(icon.pixels[y * size + x], art.pixels[(y / scale) * art_size + x / scale]) << size;
    }
    // 20 is not a whole multiple of the art's width, so equal blocks cannot fill it.
    EXPECT_THROW(draw_icon(20), std::invalid_argument);
}

TEST(IconSvg, ItsRectanglesPaintEveryPixelOnceInItsColour) {
    const IndexedImage art = draw_icon(art_size);
    const std::string svg = encode_svg(art);
    EXPECT_NE(svg.find("viewBox=\"0 0 16 16\""), std::string::npos);
    // An empty string marks a pixel not painted yet.
    std::vector<std::string> painted(art.pixels.size());
    // Matches runs one pixel high. A rectangle written in another form is passed over here, and
    // its pixels then fail the colour check below as unpainted.
    const std::regex rect(R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="1" fill="(#[0-9a-f]{6})"/>)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator(); ++it) {
        const int x = std::stoi((*it)[1]), y = std::stoi((*it)[2]), width = std::stoi((*it)[3]);
        // A run past the right edge would spill into the next row of painted.
        ASSERT_LE(x + width, art_size);
        for (int i = x; i < x + width; ++i) {
            EXPECT_TRUE(painted[y * art_size + i].empty()) << "pixel " << i << "," << y << " painted twice";
            painted[y * art_size + i] = (*it)[4];
        }
    }
    for (std::size_t i = 0; i < art.pixels.size(); ++i) {
        char expected[8];
        // Six digits with leading zeros, so a palette value of 0xaa reads #0000aa; with the hash
        // and the terminator that fills the 8 bytes.
        std::snprintf(expected, sizeof expected, "#%06x", static_cast<unsigned>(vga_palette[art.pixels[i]]));
        EXPECT_EQ(painted[i], expected) << "pixel " << i;
    }
}

}  // namespace
}  // namespace sapperon::icon
