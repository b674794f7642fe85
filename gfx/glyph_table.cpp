// The cell pictures.  The digits' colours do not follow their values: four is
// magenta, five brown, six dark grey, seven red and eight black.
#include "gfx/glyph_table.hpp"

#include <algorithm>

namespace sapperon {

// clang-format off
constexpr GlyphTable glyph_table = {{
    {"1",  // digit one
     {{
         "       111    ",
         "    111111    ",
         "    111111    ",
         "       111    ",
         "       111    ",
         "       111    ",
         "       111    ",
         "       111    ",
         "       111    ",
         "       111    ",
         "       111    ",
         "       111    ",
     }}},
    {"2",  // digit two
     {{
         " 222222222222 ",
         "22222222222222",
         "           222",
         "           222",
         "           222",
         " 2222222222222",
         "2222222222222 ",
         "222           ",
         "222           ",
         "222           ",
         "22222222222222",
         "2222222222222 ",
     }}},
    {"3",  // digit three
     {{
         "3333333333333 ",
         "33333333333333",
         "           333",
         "           333",
         "           333",
         "33333333333333",
         "33333333333333",
         "           333",
         "           333",
         "           333",
         "33333333333333",
         "3333333333333 ",
     }}},
    {"4",  // digit four
     {{
         "555        555",
         "555        555",
         "555        555",
         "555        555",
         "555        555",
         "55555555555555",
         " 5555555555555",
         "           555",
         "           555",
         "           555",
         "           555",
         "           555",
     }}},
    {"5",  // digit five
     {{
         "6666666666666 ",
         "66666666666666",
         "666           ",
         "666           ",
         "666           ",
         "6666666666666 ",
         "66666666666666",
         "           666",
         "           666",
         "           666",
         "66666666666666",
         " 666666666666 ",
     }}},
    {"6",  // digit six
     {{
         " 888888       ",
         "88888888      ",
         "888           ",
         "888           ",
         "888           ",
         "8888888888888 ",
         "88888888888888",
         "888        888",
         "888        888",
         "888        888",
         "88888888888888",
         " 888888888888 ",
     }}},
    {"7",  // digit seven
     {{
         " 444444444444 ",
         "44444444444444",
         "           444",
         "           444",
         "           444",
         "           444",
         "           444",
         "           444",
         "           444",
         "           444",
         "           444",
         "           444",
     }}},
    {"8",  // digit eight
     {{
         " 000000000000 ",
         "00000000000000",
         "000        000",
         "000        000",
         "000        000",
         "00000000000000",
         "00000000000000",
         "000        000",
         "000        000",
         "000        000",
         "00000000000000",
         " 000000000000 ",
     }}},
    {"X",  // mine
     {{
         " 08  7777  80 ",
         " 807787877808 ",
         "  7787878888  ",
         "  7878888880  ",
         " 787888888800 ",
         " 778888888080 ",
         " 787888888800 ",
         " 778888888080 ",
         "  7888888080  ",
         "  8888080800  ",
         " 808008080008 ",
         " 08  0000  80 ",
     }}},
    {"F",  // flag
     {{
         "      88      ",
         "    4488      ",
         "  444488      ",
         "44444488      ",
         "      88      ",
         "      88      ",
         "      88      ",
         "      88      ",
         "    888888    ",
         "  8800000008  ",
         " 800000000000 ",
         " 800000000000 ",
     }}},
    {"Q",  // question mark
     {{
         " 000000000000 ",
         "00000000000000",
         "000        000",
         "           000",
         "           000",
         "      00000000",
         "     00000000 ",
         "     000      ",
         "              ",
         "              ",
         "     000      ",
         "     000      ",
     }}},
    {"W",  // cross (wrong flag)
     {{
         " CC        CC ",
         " CCC      CCC ",
         "  CCC    CCC  ",
         "   CCC  CCC   ",
         "    CCCCCC    ",
         "     CCCC     ",
         "     CCCC     ",
         "    CCCCCC    ",
         "   CCC  CCC   ",
         "  CCC    CCC  ",
         " CCC      CCC ",
         " CC        CC ",
     }}},
}};
// clang-format on

namespace {

// Checks while compiling that each string in the table is exactly 14 characters long.
// draw_cell_glyph reads characters 0 to 13 of a row by index with no bounds check, so a shorter
// string would be read past its end, and a longer one would lose its tail. For example, the first
// row of "1" is 7 spaces, 3 digits and 4 spaces, which makes 14. Only lengths are compared: a
// mistyped colour character such as a lower-case "c" still passes and simply becomes a transparent
// pixel, and a repeated key passes too.
constexpr bool every_row_is_full_width() {
    return std::all_of(glyph_table.begin(), glyph_table.end(), [](const GlyphSprite& sprite) {
        // A sprite written with fewer than 12 rows fails here as well: the array fills the missing
        // rows with empty views, whose size is 0. The same holds for a whole sprite left out of
        // the table.
        return std::all_of(sprite.rows.begin(), sprite.rows.end(),
                           [](std::string_view row) { return row.size() == glyph_sprite_width; });
    });
}
// The check has to stand in this source file, because the header only declares the table as extern
// const; its contents are constant expressions only where the constexpr definition can be seen. A
// bad row therefore stops the build and costs nothing at run time.
static_assert(every_row_is_full_width());

}  // namespace

// Walks the table from the front and compares whole keys, so case counts and the first match wins;
// a second sprite with the same key would not be reached. "0" has no sprite, which is why
// draw_cell_glyph deals with that key before it calls this. The pointer leads into the table
// itself, stays valid as long as the program runs, and must not be freed.
const GlyphSprite* find_glyph_sprite(std::string_view key) {
    // The search result is held as a plain pointer, so the array's iterator has to be one; that is
    // also what lets it be returned without conversion.
    const auto* found = std::find_if(glyph_table.begin(), glyph_table.end(),
                                     [key](const GlyphSprite& sprite) { return sprite.key == key; });
    // end() lies one past the last sprite and must not be read, so a failed search becomes a null
    // pointer that callers can test.
    return found == glyph_table.end() ? nullptr : found;
}

}  // namespace sapperon
