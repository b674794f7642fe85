#pragma once
// The looks the screens share: the palette's colours by name, the three colour
// bands of shaded text and the three colours of a bevel frame.
#include <cstdint>

namespace sapperon {

namespace colour {
inline constexpr std::int16_t black = 0, blue = 1, green = 2, cyan = 3, red = 4, magenta = 5, brown = 6, light_grey = 7,
                              dark_grey = 8, light_blue = 9, light_green = 10, light_cyan = 11, light_red = 12,
                              light_magenta = 13, yellow = 14, white = 15;
inline constexpr std::int16_t none = 16;  // that part is not drawn
}  // namespace colour

// Shaded text: the colours of its top, middle and bottom rows.
struct TextShades {
    std::int16_t top, middle, bottom;
};
// The menu entries, the option labels and the lower places of the highscore tables.
inline constexpr TextShades cyan_text{colour::white, colour::light_cyan, colour::cyan};
// Values that change: the status line's numbers, the options' values, the name
// being typed, the heads of the highscore tables.
inline constexpr TextShades grey_text{colour::white, colour::light_grey, colour::dark_grey};
// The status line's labels and the prompt for the name.
inline constexpr TextShades green_text{colour::yellow, colour::light_green, colour::green};
// The news of a new highscore.
inline constexpr TextShades red_text{colour::yellow, colour::light_red, colour::red};
// Place 1 of each highscore table.
inline constexpr TextShades gold_text{colour::white, colour::yellow, colour::light_green};
// The titles of the highscore tables.
inline constexpr TextShades magenta_text{colour::white, colour::light_magenta, colour::magenta};

// A bevel frame: the colours of its inside, its light (left and top) edges and its
// dark (bottom and right) edges.
struct BevelLook {
    std::int16_t fill, light, dark;
};
// A raised grey button: a menu marker that is not selected, a covered cell.
inline constexpr BevelLook raised_grey{colour::light_grey, colour::white, colour::dark_grey};
// A red one: the selected menu marker, the cell whose mine went off.
inline constexpr BevelLook raised_red{colour::red, colour::light_red, colour::dark_grey};
// All black, edges and inside: a rectangle wiped out.
inline constexpr BevelLook all_black{colour::black, colour::black, colour::black};

}  // namespace sapperon
