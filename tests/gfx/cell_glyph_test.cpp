/*
 * Checks the cell pictures twice: as data in glyph_table and as pixels drawn by draw_cell_glyph.
 * The pictures are written out here as text and serve both checks, the table being compared row by
 * row and the drawn screen pixel by pixel through sprite_row and colour_of. The remaining tests
 * draw one picture over another, to show what is erased and what shows through, and try keys that
 * have no picture.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "gfx/drawing.hpp"
#include "gfx/glyph_table.hpp"
#include "screen_checks.hpp"

namespace sapperon {
namespace {

using testing::Box;
using testing::changed_box;
using testing::screen_of;

using SpriteRows = std::array<std::array<std::string_view, 6>, 12>;

// The pictures row by row, six sprites side by side, as they were drawn up.
// clang-format off
constexpr std::array<std::string_view, 6> first_keys = {"1", "2", "3", "4", "5", "6"};
// Indexed by row first and sprite second, each string being one row of 14 pixels. A character is
// the pixel's colour as a hexadecimal digit and a space is a pixel the picture leaves alone. The
// digits are colours, not keys: the picture for key "4" is drawn in 5, "5" in 6, "6" in 8, and
// further on "7" in 4 and "8" in 0.
constexpr SpriteRows first_six = {{
    {"       111    ", " 222222222222 ", "3333333333333 ", "555        555", "6666666666666 ", " 888888       "},
    {"    111111    ", "22222222222222", "33333333333333", "555        555", "66666666666666", "88888888      "},
    {"    111111    ", "           222", "           333", "555        555", "666           ", "888           "},
    {"       111    ", "           222", "           333", "555        555", "666           ", "888           "},
    {"       111    ", "           222", "           333", "555        555", "666           ", "888           "},
    {"       111    ", " 2222222222222", "33333333333333", "55555555555555", "6666666666666 ", "8888888888888 "},
    {"       111    ", "2222222222222 ", "33333333333333", " 5555555555555", "66666666666666", "88888888888888"},
    {"       111    ", "222           ", "           333", "           555", "           666", "888        888"},
    {"       111    ", "222           ", "           333", "           555", "           666", "888        888"},
    {"       111    ", "222           ", "           333", "           555", "           666", "888        888"},
    {"       111    ", "22222222222222", "33333333333333", "           555", "66666666666666", "88888888888888"},
    {"       111    ", "2222222222222 ", "3333333333333 ", "           555", " 666666666666 ", " 888888888888 "},
}};
constexpr std::array<std::string_view, 6> last_keys = {"7", "8", "X", "F", "Q", "W"};
constexpr SpriteRows last_six = {{
    {" 444444444444 ", " 000000000000 ", " 08  7777  80 ", "      88      ", " 000000000000 ", " CC        CC "},
    {"44444444444444", "00000000000000", " 807787877808 ", "    4488      ", "00000000000000", " CCC      CCC "},
    {"           444", "000        000", "  7787878888  ", "  444488      ", "000        000", "  CCC    CCC  "},
    {"           444", "000        000", "  7878888880  ", "44444488      ", "           000", "   CCC  CCC   "},
    {"           444", "000        000", " 787888888800 ", "      88      ", "           000", "    CCCCCC    "},
    {"           444", "00000000000000", " 778888888080 ", "      88      ", "      00000000", "     CCCC     "},
    {"           444", "00000000000000", " 787888888800 ", "      88      ", "     00000000 ", "     CCCC     "},
    {"           444", "000        000", " 778888888080 ", "      88      ", "     000      ", "    CCCCCC    "},
    {"           444", "000        000", "  7888888080  ", "    888888    ", "              ", "   CCC  CCC   "},
    {"           444", "000        000", "  8888080800  ", "  8800000008  ", "              ", "  CCC    CCC  "},
    {"           444", "00000000000000", " 808008080008 ", " 800000000000 ", "     000      ", " CCC      CCC "},
    {"           444", " 000000000000 ", " 08  0000  80 ", " 800000000000 ", "     000      ", " CC        CC "},
}};
// clang-format on

TEST(GlyphTable, HoldsEveryPictureAsDrawnUp) {
    ASSERT_EQ(glyph_table.size(), 12U);
    for (int half = 0; half < 2; ++half) {
        const auto& keys = half == 0 ? first_keys : last_keys;
        const SpriteRows& rows = half == 0 ? first_six : last_six;
        for (std::size_t s = 0; s < 6; ++s) {
            // The table's order is fixed by this index: the flag is sprite 3 of the second half,
            // so it must be entry 6 + 3 = 9.
            const GlyphSprite& sprite = glyph_table[6 * static_cast<std::size_t>(half) + s];
            EXPECT_EQ(sprite.key, keys[s]);
            // Comparing addresses shows that the lookup returns the table's own entry, and that no
            // earlier entry answers to the same key.
            EXPECT_EQ(find_glyph_sprite(keys[s]), &sprite);
            for (std::size_t i = 0; i < 12; ++i)
                EXPECT_EQ(sprite.rows[i], rows[i][s]) << "sprite " << keys[s] << " row " << i + 1;
        }
    }
}

// Gives row i, from 0 to 11, of the expected picture. A key without a picture gives an empty view,
// which must not be indexed; "0" is such a key.
std::string_view sprite_row(std::string_view key, int i) {
    for (int half = 0; half < 2; ++half) {
        const auto& keys = half == 0 ? first_keys : last_keys;
        const SpriteRows& rows = half == 0 ? first_six : last_six;
        for (std::size_t s = 0; s < 6; ++s)
            if (keys[s] == key) return rows[static_cast<std::size_t>(i)][s];
    }
    return {};
}

// Turns a picture character into its colour: '8' gives 8 and 'C' gives 12. A space has to be
// handled before the call, since it would come out as -16.
int colour_of(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

constexpr int background = 13;  // a colour no picture uses
constexpr int top = 60, left = 100;
// Covers x 103 to 116 and y 64 to 76, both ends included: 14 columns and 13 rows. Box takes x
// before y, while draw_cell_glyph takes top before left, so the order of the two offsets matters.
constexpr Box patch{left + 3, top + 4, left + 16, top + 16};

class CellGlyph : public ::testing::TestWithParam<std::string_view> {};

// Each picture sits 3 pixels in and 4 down; the grey patch under it (one row
// taller than the sprite) shows through its spaces.  The mine and the cross have
// no patch: their spaces keep the screen.  Nothing outside the patch is touched.
TEST_P(CellGlyph, DrawsItsPictureInsideThePatch) {
    const std::string_view key = GetParam();
    const bool patched = key != "X" && key != "W";
    const Framebuffer before = screen_of(background);
    Framebuffer screen = before;
    draw_cell_glyph(screen, top, left, key);
    const auto box = changed_box(before, screen);
    ASSERT_TRUE(box.has_value());
    // For the mine and the cross the box can only be required to lie inside the patch: their outer
    // columns and the row below them stay blank, so the change spans x 104 to 115 and y 64 to 75.
    // A patched picture must change the whole patch, because neither the grey nor its own colours
    // equal the background.
    EXPECT_TRUE(testing::inside(box->x1, box->y1, patch) && testing::inside(box->x2, box->y2, patch)) << *box;
    if (patched) {
        EXPECT_EQ(box, patch);
    }
    for (int i = 0; i < 13; ++i) {
        // The patch's 13th row has no sprite row, so a row of 14 spaces stands in for it and the
        // same rule gives grey or background.
        const std::string_view row = i < 12 ? sprite_row(key, i) : std::string_view("              ");
        for (int j = 0; j < 14; ++j) {
            const char c = row[static_cast<std::size_t>(j)];
            const int expected = c != ' ' ? colour_of(c) : patched ? 7 : background;
            ASSERT_EQ(screen.at(patch.x1 + j, patch.y1 + i), expected) << key << " at " << j << "," << i;
        }
    }
}

// "0" is left out because it has no sprite to compare with; EmptyCellIsThePatchAlone covers it.
INSTANTIATE_TEST_SUITE_P(Keys, CellGlyph,
                         ::testing::Values("1", "2", "3", "4", "5", "6", "7", "8", "X", "F", "Q", "W"));

TEST(CellGlyph, EmptyCellIsThePatchAlone) {
    Framebuffer screen = screen_of(background);
    draw_cell_glyph(screen, top, left, "F");
    draw_cell_glyph(screen, top, left, "0");  // wipes the flag
    Framebuffer expected = screen_of(background);
    // The expected screen is built without draw_cell_glyph, so the comparison also shows that
    // nothing changed outside the patch.
    expected.fill_box(patch.x1, patch.y1, patch.x2, patch.y2, 7);
    EXPECT_EQ(changed_box(expected, screen), std::nullopt);
}

// A wrong flag: the cross is drawn over it and the flag shows through its gaps.
TEST(CellGlyph, CrossLetsTheFlagShowThrough) {
    Framebuffer flag = screen_of(background);
    draw_cell_glyph(flag, top, left, "F");
    Framebuffer screen = flag;
    draw_cell_glyph(screen, top, left, "W");
    for (int i = 0; i < 12; ++i) {
        const std::string_view cross = sprite_row("W", i);
        for (int j = 0; j < 14; ++j) {
            const int x = patch.x1 + j, y = patch.y1 + i;
            const char c = cross[static_cast<std::size_t>(j)];
            // The cross is drawn in C, which is 12; at its gaps the pixel must equal the one in
            // the screen that holds the flag alone.
            ASSERT_EQ(screen.at(x, y), c == ' ' ? flag.at(x, y) : 12) << j << "," << i;
        }
    }
    // The loop would also pass if the flag had never been drawn, as both screens would then show
    // background in the gaps. Column 6 of the top row is a space in the cross and an 8 in the
    // flag, so a fixed colour here proves the flag is there.
    EXPECT_EQ(screen.at(patch.x1 + 6, patch.y1), 8) << "the pole's top between the arms";
}

// A digit over an earlier picture replaces it entirely.
TEST(CellGlyph, PatchedPictureErasesTheOldOne) {
    // The patch has to be painted before the digit's pixels. The "1" is mostly spaces, so without
    // the grey under it the mine's outer pixels, such as the 0 in column 1 of its top row, would
    // remain.
    Framebuffer mine = screen_of(background);
    draw_cell_glyph(mine, top, left, "X");
    draw_cell_glyph(mine, top, left, "1");
    Framebuffer fresh = screen_of(background);
    draw_cell_glyph(fresh, top, left, "1");
    EXPECT_EQ(changed_box(fresh, mine), std::nullopt);
}

TEST(CellGlyph, UnknownKeysDrawNothing) {
    Framebuffer screen = screen_of(background);
    // Clears the mark left by filling the screen, so that a dirty screen below can only come from
    // draw_cell_glyph. The keys tried show that case counts and that the whole key must match: "x"
    // and "XX" are not "X", and "10" is neither "1" nor "0".
    screen.take_dirty();
    for (std::string_view key : {"9", "", "x", "f", "q", "w", "XX", "10", " "}) {
        draw_cell_glyph(screen, top, left, key);
        EXPECT_FALSE(screen.dirty()) << "key \"" << key << "\"";
    }
}

}  // namespace
}  // namespace sapperon
