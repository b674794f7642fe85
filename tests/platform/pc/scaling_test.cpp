/*
 * Checks how a picture of palette indices is sized for a display and turned into its pixels. A
 * Scaler is first given the picture and area sizes with configure(); affected() then maps a
 * changed picture rectangle to the area rectangle to redraw, and draw() fills that rectangle in a
 * buffer whose row length the caller passes. Most tests compare such output with a slower or
 * simpler way of getting the same pixels. Picture rectangles name their last column and row, while
 * area rectangles carry a width and a height. Random pictures come from fixed seeds, so a failure
 * can be repeated.
 */
#include "platform/pc/scaling.hpp"

#include <gtest/gtest.h>

#include <random>

#include "platform/pc/render.hpp"

namespace sapperon {
namespace {

TEST(Scaling, FitsTheDisplayByTheRule) {
    struct Case {
        int width, height;
        ScaleMode mode;
        // Left, top, width and height on the display, then the whole factor, which is 0 when the
        // area is no whole multiple of the picture.
        ScreenArea area;
    };
    // Sharp takes a whole factor if it nearly fills the display, else the largest 4:3 area,
    // centred. In 1920x1080 the height gives 1080 * 4 / 3 = 1440 columns, starting at (1920 -
    // 1440) / 2 = 240. Whole stays at 2x there, 1280x960, and leaves 320 columns and 60 rows on
    // either side.
    const Case cases[] = {
        {640, 480, ScaleMode::sharp, {0, 0, 640, 480, 1}},
        {1300, 1000, ScaleMode::sharp, {10, 20, 1280, 960, 2}},   // 98 % of the width: whole
        {1920, 1080, ScaleMode::sharp, {240, 0, 1440, 1080, 0}},  // 2x fills 89 % of the height
        {1920, 1080, ScaleMode::whole, {320, 60, 1280, 960, 2}},
        {1366, 768, ScaleMode::sharp, {171, 0, 1024, 768, 0}},
        {1366, 768, ScaleMode::whole, {363, 144, 640, 480, 1}},
        {1280, 800, ScaleMode::sharp, {106, 0, 1067, 800, 0}},  // 1066.67 rounds to 1067
        {1200, 900, ScaleMode::sharp, {0, 0, 1200, 900, 0}},
        {1170, 2532, ScaleMode::sharp, {0, 827, 1170, 878, 0}},   // a phone upright: 877.5 to even
        {3840, 2160, ScaleMode::sharp, {480, 0, 2880, 2160, 0}},  // 4x would fill 88.9 %
        {320, 240, ScaleMode::whole, {0, 0, 320, 240, 0}},        // too small for 1x: shrunk
        {0, 600, ScaleMode::sharp, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fit_screen(c.width, c.height, c.mode), c.area) << c.width << "x" << c.height;
    }
    ScaleMode mode = ScaleMode::sharp;
    EXPECT_TRUE(parse_scale_mode("whole", mode));
    EXPECT_EQ(mode, ScaleMode::whole);
    // An unknown word must leave the mode as the last good one set it, so a caller's earlier
    // choice survives.
    EXPECT_FALSE(parse_scale_mode("smooth", mode));
    EXPECT_EQ(mode, ScaleMode::whole);
}

// The palette with the top byte set to 0xFF. No entry can then be 0, which lets a zero in an
// output buffer mean a pixel that was not drawn.
constexpr std::array<std::uint32_t, 16> palette = [] {
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < 16; ++i) colours[i] = vga_palette[i] | 0xFF000000U;
    return colours;
}();

// The same seed gives the same picture on every run. The values stay in 0 to 15, so each is a
// valid index into the palette.
std::vector<std::uint8_t> random_picture(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(width) * height);
    for (auto& pixel : picture) pixel = static_cast<std::uint8_t>(random() % 16);
    return picture;
}

// Draws the whole picture into a new buffer. The rectangle comes from affected() instead of being
// written out, so the tests using this also check that the full picture reaches across the full
// area.
std::vector<std::uint32_t> draw_all(const Scaler& scaler, const std::vector<std::uint8_t>& picture, int width,
                                    int height, int area_width, int area_height) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(area_width) * area_height, 0);
    const PixelRect rect = scaler.affected({0, 0, width - 1, height - 1});
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.width, area_width);
    EXPECT_EQ(rect.height, area_height);
    scaler.draw(picture.data(), palette, rect, out.data(), area_width);
    return out;
}

void expect_square(const PixelRect& rect, int x, int y, int side) {
    EXPECT_EQ(rect.x, x);
    EXPECT_EQ(rect.y, y);
    EXPECT_EQ(rect.width, side);
    EXPECT_EQ(rect.height, side);
}

// The picture's size, then the size of the area it is drawn into.
struct Sizes {
    int width, height, area_width, area_height;
};
// The pictures of the three modes in the areas of the displays the game meets.
const Sizes scaled_up[] = {
    {640, 480, 1024, 768}, {640, 480, 1067, 800}, {640, 480, 1440, 1080}, {640, 480, 1200, 900}, {640, 480, 1280, 960},
    {720, 400, 1280, 960}, {720, 400, 1024, 768}, {640, 350, 1440, 1080}, {640, 480, 641, 481},
};

// Below a factor of two, sharp sizes grow in steps of 4x3 so that the ratio stays exact. Room of
// 1334x700 holds 333 steps across but 233 down; the smaller count gives 932x699. Room of 1279x960
// holds 319, giving 1276x957.
TEST(Scaling, TheFirstWindowIsAWholeMultipleAboveOneOrTheLargest4To3SizeThatFits) {
    struct Case {
        int room_width, room_height;
        ScaleMode mode;
        WindowSize size;
    };
    const Case cases[] = {
        {1888, 1032, ScaleMode::sharp, {1280, 960}},  // 1920x1080 less the frame
        {1888, 1032, ScaleMode::whole, {1280, 960}},
        {1334, 720, ScaleMode::sharp, {960, 720}},  // 1366x768
        {1334, 720, ScaleMode::whole, {640, 480}},
        {1334, 700, ScaleMode::sharp, {932, 699}},  // a panel takes a little more: still 4:3
        {992, 720, ScaleMode::sharp, {960, 720}},   // 1024x768
        {700, 900, ScaleMode::sharp, {700, 525}},   // the width limits it
        {640, 480, ScaleMode::sharp, {640, 480}},
        {600, 400, ScaleMode::sharp, {640, 480}},  // smaller than the picture: the window's least size
        {1280, 960, ScaleMode::sharp, {1280, 960}},
        {1279, 960, ScaleMode::sharp, {1276, 957}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(first_window_size(c.room_width, c.room_height, c.mode), c.size)
            << c.room_width << "x" << c.room_height << (c.mode == ScaleMode::whole ? " whole" : " sharp");
    }
}

TEST(Scaling, EveryGamePixelShowsPureUnderItsCentre) {
    for (const Sizes& s : scaled_up) {
        Scaler scaler;
        scaler.configure(s.width, s.height, s.area_width, s.area_height);
        const auto picture = random_picture(s.width, s.height, 7);
        const auto out = draw_all(scaler, picture, s.width, s.height, s.area_width, s.area_height);
        int wrong = 0;
        for (int y = 0; y < s.height; ++y) {
            // The area pixel under the centre of picture pixel (x, y).
            const int ay = (2 * y + 1) * s.area_height / (2 * s.height);
            for (int x = 0; x < s.width; ++x) {
                // The centre x + 0.5 scaled to the area, with both sides doubled to stay in
                // integers. From 640 to 1024 columns, x = 1 gives 3 * 1024 / 1280 = 2.4, so column
                // 2. That picture pixel spans 1.6 to 3.2 and covers column 2 entirely, so no mix
                // may show there.
                const int ax = (2 * x + 1) * s.area_width / (2 * s.width);
                const std::uint32_t shown = out[static_cast<std::size_t>(ay) * s.area_width + ax];
                if (shown != palette[picture[static_cast<std::size_t>(y) * s.width + x]]) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << s.width << "x" << s.height << " in " << s.area_width << "x" << s.area_height;
    }
}

TEST(Scaling, EdgesAreAtMostOneDisplayPixelSoft) {
    // Columns of black and white, one pixel each: across a row, every area pixel
    // is black, white or one grey between them, and the solid runs keep their order.
    for (const Sizes& s : scaled_up) {
        Scaler scaler;
        scaler.configure(s.width, s.height, s.area_width, s.area_height);
        std::vector<std::uint8_t> picture(static_cast<std::size_t>(s.width) * s.height);
        // The colour depends on the column alone, so all rows are alike and looking at the first
        // row of the output is enough.
        for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = (i % s.width) % 2 == 0 ? 0 : 15;
        const auto out = draw_all(scaler, picture, s.width, s.height, s.area_width, s.area_height);
        int runs = 0;
        bool soft_before = false;
        std::uint32_t last_solid = 0;
        for (int x = 0; x < s.area_width; ++x) {
            const std::uint32_t shown = out[static_cast<std::size_t>(x)];
            const bool solid = shown == palette[0] || shown == palette[15];
            // Two mixed pixels in a row would mean that an edge is spread over more than one
            // display pixel.
            EXPECT_FALSE(!solid && soft_before) << "two soft pixels side by side at " << x;
            soft_before = !solid;
            // Soft pixels neither start nor end a run; a run starts where the solid colour
            // changes. A column that vanished would join its two neighbours, which have the same
            // colour, and the count would fall short of the picture's width.
            if (solid && (runs == 0 || shown != last_solid)) {
                ++runs;
                last_solid = shown;
            }
        }
        EXPECT_EQ(runs, s.width) << s.width << " columns in " << s.area_width;
    }
}

TEST(Scaling, TheTablesOfMixesGiveThePixelsMixedOneByOne) {
    // Noise (every pair of colours side by side) and large patches of one colour
    // (the fast cases), in any rectangle, in areas of every kind: whole factors,
    // repeating patterns of mixes, and sizes whose mixes never repeat.
    const Sizes sizes[] = {{640, 480, 1440, 1080}, {640, 480, 1024, 768},  {640, 480, 1067, 800},
                           {640, 480, 1280, 960},  {720, 400, 1366, 1025}, {640, 350, 2880, 2160},
                           {640, 480, 641, 481},   {640, 480, 1919, 1439}, {640, 480, 700, 1000}};
    std::array<std::uint32_t, 16> rotated_palette{};
    // Turns each colour's bytes round by one place, so 0xFF on top moves to the bottom: 0xFF000000
    // becomes 0x000000FF. The same scaler gets both palettes in turn, so mixes kept from the round
    // before would give wrong colours.
    for (std::size_t i = 0; i < 16; ++i) rotated_palette[i] = (palette[i] << 8) | (palette[i] >> 24);
    std::mt19937 random(17);
    for (const Sizes& s : sizes) {
        Scaler scaler;
        scaler.configure(s.width, s.height, s.area_width, s.area_height);
        auto picture = random_picture(s.width, s.height, 23);
        // The upper half stays noise; the lower half becomes patches 37 pixels wide and 29 high.
        for (int y = s.height / 2; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x)
                picture[static_cast<std::size_t>(y) * s.width + x] = (x / 37 + y / 29) % 16;
        }
        for (int round = 0; round < 6; ++round) {
            // Round 0 draws the whole area. Later rounds pick a corner inside it and a size of at
            // least one pixel that ends at the area's edge at the latest.
            PixelRect rect{0, 0, s.area_width, s.area_height};
            if (round > 0) {
                rect.x = static_cast<int>(random() % s.area_width);
                rect.y = static_cast<int>(random() % s.area_height);
                rect.width = 1 + static_cast<int>(random() % (s.area_width - rect.x));
                rect.height = 1 + static_cast<int>(random() % (s.area_height - rect.y));
            }
            // Every other round with the bytes in another order: the tables follow the palette.
            const auto& colours = round % 2 == 0 ? palette : rotated_palette;
            // The two buffers start with different values, so a pixel that both ways of drawing
            // leave out still makes them differ.
            std::vector<std::uint32_t> fast(static_cast<std::size_t>(rect.width) * rect.height, 1);
            std::vector<std::uint32_t> one_by_one(fast.size(), 2);
            scaler.draw(picture.data(), colours, rect, fast.data(), rect.width);
            scaler.draw_each_pixel(picture.data(), colours, rect, one_by_one.data(), rect.width);
            ASSERT_EQ(fast, one_by_one) << s.width << "x" << s.height << " in " << s.area_width << "x" << s.area_height
                                        << ", round " << round;
        }
    }
}

TEST(Scaling, WholeFactorsRepeatEveryPixel) {
    Scaler scaler;
    scaler.configure(640, 480, 1920, 1440);
    const auto picture = random_picture(640, 480, 3);
    const auto out = draw_all(scaler, picture, 640, 480, 1920, 1440);
    // Steps of 7 save time and still meet all three copies of a picture row, because 0, 7 and 14
    // leave the remainders 0, 1 and 2 when divided by 3.
    for (int y = 0; y < 1440; y += 7) {
        for (int x = 0; x < 1920; ++x) {
            ASSERT_EQ(out[static_cast<std::size_t>(y) * 1920 + x], palette[picture[(y / 3) * 640 + x / 3]]);
        }
    }
}

TEST(Scaling, SmallerDisplaysShrinkThePictureSmoothly) {
    Scaler scaler;
    scaler.configure(640, 480, 320, 240);
    std::vector<std::uint8_t> picture(640 * 480);
    // A chessboard: column plus row decides the colour. At half size a display pixel covers a 2x2
    // block, and (0 + 255 + 255 + 0) / 4 = 127.5 is expected as 128, or 0x80, in each colour byte.
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = ((i % 640) + (i / 640)) % 2 == 0 ? 0 : 15;
    const auto out = draw_all(scaler, picture, 640, 480, 320, 240);
    // Each display pixel averages two black and two white pixels.
    for (const std::uint32_t shown : out) ASSERT_EQ(shown, 0xFF808080U);
}

TEST(Scaling, RedrawingTheAffectedRectangleEqualsRedrawingAll) {
    std::mt19937 random(11);
    for (const Sizes& s : scaled_up) {
        Scaler scaler;
        scaler.configure(s.width, s.height, s.area_width, s.area_height);
        auto picture = random_picture(s.width, s.height, 5);
        // This buffer is kept through all the rounds and only patched, so a pixel missed in one
        // round stays wrong until something draws over it.
        auto out = draw_all(scaler, picture, s.width, s.height, s.area_width, s.area_height);
        for (int round = 0; round < 20; ++round) {
            DirtyRect changed;
            const int x = static_cast<int>(random() % s.width), y = static_cast<int>(random() % s.height);
            changed.add(x, y, std::min(s.width - 1, x + static_cast<int>(random() % 30)),
                        std::min(s.height - 1, y + static_cast<int>(random() % 30)));
            for (int py = changed.y1; py <= changed.y2; ++py)
                for (int px = changed.x1; px <= changed.x2; ++px)
                    picture[static_cast<std::size_t>(py) * s.width + px] = static_cast<std::uint8_t>(random() % 16);
            // With a factor that is not whole, the pixels at the edge of the change are mixed with
            // unchanged neighbours. They have to be in this rectangle too, or the old mix would
            // remain around the patch.
            const PixelRect rect = scaler.affected(changed);
            scaler.draw(picture.data(), palette, rect,
                        out.data() + static_cast<std::ptrdiff_t>(rect.y) * s.area_width + rect.x, s.area_width);
            const auto expected = draw_all(scaler, picture, s.width, s.height, s.area_width, s.area_height);
            ASSERT_EQ(out, expected) << s.area_width << "x" << s.area_height << ", round " << round;
        }
    }
    Scaler whole;
    whole.configure(640, 480, 1280, 960);
    // At exactly 2x nothing is mixed, so one pixel touches its own 2x2 block and no more.
    expect_square(whole.affected({10, 20, 10, 20}), 20, 40, 2);
    EXPECT_TRUE(whole.affected(DirtyRect{}).empty());
}

TEST(Scaling, TheAreaInsideARectangleOfOneColourShowsThatColourAlone) {
    std::mt19937 random(23);
    for (const Sizes& s : scaled_up) {
        Scaler scaler;
        scaler.configure(s.width, s.height, s.area_width, s.area_height);
        for (int round = 0; round < 5; ++round) {
            auto picture = random_picture(s.width, s.height, static_cast<unsigned>(round));
            // The limits of 80 and 40 keep the rectangle, at most 80 by 40 pixels, inside the
            // picture. It is also at least 11 by 4, so taking one pixel off every side below still
            // leaves a valid rectangle.
            const int x = static_cast<int>(random() % (s.width - 80)), y = static_cast<int>(random() % (s.height - 40));
            const DirtyRect rect{x, y, x + 10 + static_cast<int>(random() % 70),
                                 y + 3 + static_cast<int>(random() % 37)};
            const auto colour = static_cast<std::uint8_t>(random() % 16);
            for (int py = rect.y1; py <= rect.y2; ++py)
                for (int px = rect.x1; px <= rect.x2; ++px)
                    picture[static_cast<std::size_t>(py) * s.width + px] = colour;
            const auto out = draw_all(scaler, picture, s.width, s.height, s.area_width, s.area_height);
            // The opposite of affected() at the edges: pixels mixed with the surroundings are left
            // out, so this area can be filled with one colour without drawing the picture.
            const PixelRect inside = scaler.inside(rect);
            // No smaller than what the rectangle's inner pixels reach, no larger than
            // what all of them do.
            const PixelRect inner = scaler.affected({rect.x1 + 1, rect.y1 + 1, rect.x2 - 1, rect.y2 - 1});
            const PixelRect all = scaler.affected(rect);
            ASSERT_FALSE(inside.empty());
            EXPECT_LE(inside.x, inner.x);
            EXPECT_LE(inside.y, inner.y);
            EXPECT_GE(inside.x + inside.width, inner.x + inner.width);
            EXPECT_GE(inside.y + inside.height, inner.y + inner.height);
            EXPECT_GE(inside.x, all.x);
            EXPECT_GE(inside.y, all.y);
            EXPECT_LE(inside.x + inside.width, all.x + all.width);
            EXPECT_LE(inside.y + inside.height, all.y + all.height);
            int others = 0;
            for (int py = inside.y; py < inside.y + inside.height; ++py)
                for (int px = inside.x; px < inside.x + inside.width; ++px)
                    others += out[static_cast<std::size_t>(py) * s.area_width + px] != palette[colour] ? 1 : 0;
            EXPECT_EQ(others, 0) << s.area_width << "x" << s.area_height << ", round " << round;
        }
    }
    Scaler whole;
    whole.configure(640, 480, 1280, 960);
    // The same square as affected() gives for this pixel at 2x, since there are no mixed edges to
    // leave out.
    expect_square(whole.inside({10, 20, 10, 20}), 20, 40, 2);
}

TEST(Scaling, TheRestOfARectangleAroundHolesCoversItOnce) {
    const PixelRect whole{10, 20, 60, 40};
    // The holes lie inside the whole and apart from one another, otherwise the count of one below
    // could not hold. In the fourth case they leave a gap from x = 30 to 40 over the full height.
    const std::vector<PixelRect> cases[] = {
        {},
        {{10, 20, 60, 40}},
        {{20, 30, 10, 10}},
        {{10, 20, 20, 40}, {40, 20, 30, 40}},
        {{15, 25, 10, 5}, {30, 22, 5, 30}, {50, 40, 20, 20}, {12, 53, 30, 6}},
    };
    for (const auto& holes : cases) {
        std::vector<PixelRect> rest;
        subtract_rects(whole, holes, rest);
        std::vector<int> covered(100 * 100, 0);
        const auto cover = [&](const PixelRect& r) {
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x) ++covered[static_cast<std::size_t>(y) * 100 + x];
        };
        for (const PixelRect& r : holes) cover(r);
        for (const PixelRect& r : rest) {
            // An empty rectangle would not change the counts, so it has to be caught here.
            EXPECT_FALSE(r.empty());
            cover(r);
        }
        int wrong = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const bool in = x >= whole.x && x < whole.x + whole.width && y >= whole.y && y < whole.y + whole.height;
                // A pixel of the whole must be counted once, by a hole or by the rest: 0 is a gap
                // and 2 an overlap. Outside it the count must stay 0, which is why the grid is
                // larger than the whole.
                wrong += covered[static_cast<std::size_t>(y) * 100 + x] != (in ? 1 : 0) ? 1 : 0;
            }
        EXPECT_EQ(wrong, 0) << holes.size() << " holes";
    }
}

TEST(Scaling, FillsRectanglesSmallAndLarge) {
    constexpr int width = 1500;
    constexpr int height = 400;
    // 35 pixels and more than half a million. Both rectangles leave a margin on all four sides,
    // where writing too far would show.
    for (const PixelRect& rect : {PixelRect{3, 2, 5, 7}, PixelRect{1, 1, 1443, 380}}) {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height, 1);
        // The pointer is to the rectangle's first pixel, while the row length is that of the whole
        // buffer.
        fill_pixels(out.data() + rect.y * width + rect.x, width, rect.width, rect.height, 0xABCDEFU);
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool in = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
                wrong += out[static_cast<std::size_t>(y) * width + x] != (in ? 0xABCDEFU : 1U) ? 1 : 0;
            }
        EXPECT_EQ(wrong, 0) << rect.width << "x" << rect.height;
    }
}

}  // namespace
}  // namespace sapperon
