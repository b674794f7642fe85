// One screen drawn with every drawing operation, compared pixel for pixel with the
// picture in tests/gfx/golden/.  To draw the picture anew after a deliberate
// change:   SAPPERON_UPDATE_GOLDEN=1 ctest --preset debug -R Golden
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/drawing.hpp"
#include "platform/keys.hpp"
#include "platform/pc/png_file.hpp"
#include "platform/pc/render.hpp"
#include "tests/support/fake_platform.hpp"

namespace sapperon {
namespace {

using testing::FakePlatform;
using testing::OutOfKeys;

const std::string golden_path = std::string(SAPPERON_GOLDEN_DIR) + "/toolkit_screen.png";

void draw_toolkit_screen(FakePlatform& platform) {
    Framebuffer& screen = platform.graphics();
    screen.clear(0);
    draw_title_banner(screen, "SAPPERON", 1.2F, 2.0F);

    // Buttons and frames: raised, sunken, red, an outline, an interior alone.
    draw_bevel_frame(screen, 230, 176, 250, 196, 7, 15, 8);
    draw_shaded_text(screen, "START GAME", 24, 34, 15, 11, 3);
    draw_bevel_frame(screen, 230, 224, 250, 244, 7, 8, 15);
    draw_shaded_text(screen, "GAME OPTIONS", 30, 34, 15, 7, 8);
    draw_bevel_frame(screen, 30, 120, 200, 160, 4, 12, 8);
    draw_shaded_text(screen, "RED", 18, 10, 15, 13, 5);
    draw_bevel_frame(screen, 440, 120, 610, 160, 16, 14, 14);
    draw_bevel_frame(screen, 450, 130, 600, 150, 1, 16, 16);
    draw_shaded_text(screen, "OUTLINE", 18, 66.5F, 14, 12, 4);

    // The colour triples of the screens' texts, two at half columns.
    const int triples[6][3] = {{15, 11, 3}, {15, 7, 8}, {15, 14, 10}, {14, 10, 2}, {15, 13, 5}, {14, 12, 4}};
    for (int i = 0; i < 6; ++i) {
        const float column = i % 2 == 0 ? 4.0F : 21.5F;
        draw_shaded_text(screen, "MINES LEFT: 10  TIME 0123", static_cast<float>(33 + 2 * i), column + 30,
                         static_cast<std::int16_t>(triples[i][0]), static_cast<std::int16_t>(triples[i][1]),
                         static_cast<std::int16_t>(triples[i][2]));
    }

    // A strip of board cells: a covered one, every picture on an uncovered face
    // (the mine on the red face of the cell that blew up, the cross over a flag),
    // and a flagged covered cell under the cursor.
    const std::int16_t top = 20 * 21;
    auto cell_left = [](int k) { return static_cast<std::int16_t>(20 * (k + 2)); };
    draw_bevel_frame(screen, cell_left(0), top, cell_left(0) + 19, top + 19, 7, 15, 8);
    const char* pictures[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "F", "Q", "X", "W"};
    for (int k = 1; k <= 13; ++k) {
        const std::string_view key = pictures[k - 1];
        const std::int16_t face = key == "X" ? 4 : 7;
        const std::int16_t edge = key == "X" ? 4 : 8;
        draw_bevel_frame(screen, cell_left(k), top, cell_left(k) + 19, top + 19, face, edge, edge);
        if (key == "W") draw_cell_glyph(screen, top, cell_left(k), "F");
        draw_cell_glyph(screen, top, cell_left(k), key);
    }
    draw_bevel_frame(screen, cell_left(14), top, cell_left(14) + 19, top + 19, 7, 15, 8);
    draw_cell_glyph(screen, top, cell_left(14), "F");
    draw_bevel_frame(screen, cell_left(14), top, cell_left(14) + 19, top + 19, 16, 14, 14);

    // The name field part way through the typing, its cursor still shown.
    draw_shaded_text(screen, "YOUR NAME:", 50, 10, 15, 14, 10);
    platform.type("PLAYER ONE");
    platform.press(keys::backspace, 3);
    platform.type("2~");
    platform.press(keys::up);
    std::string name;
    EXPECT_THROW(read_name_field(platform, 30, 50, 21.5F, name), OutOfKeys);
    EXPECT_EQ(name, "PLAYER 2~");
}

bool read_png_rgb(const std::string& path, int& width, int& height, std::vector<png_byte>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

TEST(GfxGolden, ToolkitScreenMatchesThePicture) {
    FakePlatform platform;
    draw_toolkit_screen(platform);
    const IndexedImage actual = render_graphics_screen(platform.graphics());

    const char* update = std::getenv("SAPPERON_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_TRUE(write_png(golden_path, actual)) << golden_path;
        std::cout << "wrote " << golden_path << "\n";
        return;
    }

    int width = 0, height = 0;
    std::vector<png_byte> golden;
    ASSERT_TRUE(read_png_rgb(golden_path, width, height, golden)) << "cannot read " << golden_path;
    const std::string actual_path = std::filesystem::absolute("toolkit_screen.actual.png").string();
    ASSERT_EQ(width, actual.width);
    ASSERT_EQ(height, actual.height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            const std::uint32_t want =
                (std::uint32_t{golden[3 * i]} << 16) | (std::uint32_t{golden[3 * i + 1]} << 8) | golden[3 * i + 2];
            const std::uint32_t got = vga_palette[actual.pixels[i] & 15];
            if (want == got) continue;
            write_png(actual_path, actual);
            FAIL() << "first differing pixel (" << x << ", " << y << "): golden " << std::hex << want << ", drawn "
                   << got << " (colour " << std::dec << int{actual.pixels[i]} << ")\nthe drawn screen is in "
                   << actual_path;
        }
    }
}

}  // namespace
}  // namespace sapperon
