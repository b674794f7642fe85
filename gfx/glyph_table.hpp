#pragma once
// The pictures inside the board's cells, as text: 12 sprites of 12 rows, each row
// 14 colour characters.  "0" to "9" are the colours 0 to 9, "A" to "F" the colours
// 10 to 15; anything else (in the table only the space) is a transparent pixel.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace sapperon {

inline constexpr int glyph_sprite_rows = 12;
inline constexpr int glyph_sprite_width = 14;

struct GlyphSprite {
    std::string_view key;                                  // the key that selects it: "1" to "8", "X", "F", "Q" or "W"
    std::array<std::string_view, glyph_sprite_rows> rows;  // from the top
};

// The digits 1 to 8, the mine, the flag, the question mark and the cross, in that order.
using GlyphTable = std::array<GlyphSprite, 12>;

extern const GlyphTable glyph_table;

// The sprite for a key, or none when the table has no sprite for it.
const GlyphSprite* find_glyph_sprite(std::string_view key);

// The palette index a colour character stands for; none for a transparent one.
constexpr std::optional<std::int16_t> glyph_colour(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::int16_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<std::int16_t>(c - 'A' + 10);
    return std::nullopt;
}

}  // namespace sapperon
