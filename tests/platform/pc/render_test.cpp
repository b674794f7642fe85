#include "platform/pc/render.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include "platform/pc/png_file.hpp"
#include "tests/support/temp_directory.hpp"

namespace sapperon {
namespace {

// The picture in a PNG file as 0xRRGGBB values, read back through libpng.
std::vector<std::uint32_t> read_png(const std::string& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<std::uint32_t> rgb(bytes.size() / 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = (static_cast<std::uint32_t>(bytes[3 * i]) << 16) | (bytes[3 * i + 1] << 8) | bytes[3 * i + 2];
    }
    return rgb;
}

TEST(Render, GraphicsScreenBecomesAPngInTheVgaPalette) {
    testing::TempDirectory directory;
    Framebuffer framebuffer;
    framebuffer.plot(0, 0, 12);
    framebuffer.plot(639, 479, 6);
    const std::string path = directory / "screen.png";
    ASSERT_TRUE(write_png(path, render_graphics_screen(framebuffer)));
    int width = 0, height = 0;
    const auto rgb = read_png(path, width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    EXPECT_EQ(rgb[0], 0xFF5555U);
    EXPECT_EQ(rgb[1], 0x000000U);
    EXPECT_EQ(rgb.back(), 0xAA5500U);
}

TEST(Render, TextScreenIsDrawnWithThe8x16FontIn8x16Cells) {
    TextScreen screen;
    screen.write(1, 1, "\xDB", 14, 4);    // a full block
    screen.write(25, 80, "\xDC", 31, 1);  // lower half block, blinking
    const IndexedImage image = render_text_screen(screen, TextRenderOptions{});
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 400);
    const auto at = [&](int x, int y) { return image.pixels[static_cast<std::size_t>(y) * 640 + x]; };
    EXPECT_EQ(at(0, 0), 14);
    EXPECT_EQ(at(7, 15), 14);
    EXPECT_EQ(at(8, 0), 0);       // the next cell: a space in light grey on black
    EXPECT_EQ(at(632, 384), 1);   // top half of the last cell: background
    EXPECT_EQ(at(639, 399), 15);  // bottom half: foreground
    EXPECT_FALSE(write_png("/no-such-directory/screen.png", image));
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(write_png("/dev/full", image));  // a write that does not go through
    }
}

}  // namespace
}  // namespace sapperon
