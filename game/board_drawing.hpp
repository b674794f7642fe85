#pragma once
// The game screen: the board's squares on their 20-pixel grid, the cursor and the
// status line on the bottom text row.  Grid rows and columns may end in .5.
#include <cstdint>
#include <string_view>

#include "shell/program.hpp"

namespace sapperon {

// The looks of a board square (fill, top-and-left edges, bottom-and-right edges);
// 16 leaves that part alone.
struct SquareLook {
    std::int16_t fill, light, dark;
};
inline constexpr SquareLook frame_look{8, 7, 0};
inline constexpr SquareLook covered_look{7, 15, 8};
inline constexpr SquareLook raised_edges{16, 15, 8};  // a covered cell's edges, inside untouched
inline constexpr SquareLook flat_edges{16, 7, 7};     // an uncovered cell's edges, inside untouched
inline constexpr SquareLook cursor_look{16, 14, 14};
inline constexpr SquareLook plain_face{7, 16, 16};  // a light grey inside, edges untouched
inline constexpr SquareLook exploded_look{4, 12, 8};

// The bevel frame of the square at grid row g, grid column k.
void draw_square(Program& program, float g, float k, SquareLook look);
// The glyph of the cell whose square is at grid row g, grid column k.
void draw_glyph(Program& program, float g, float k, std::string_view key);

// The steps with which a new game draws its screen.
void clear_game_screen(Program& program);
void draw_board_frame(Program& program);
void draw_covered_board(Program& program);
void draw_status_line(Program& program);

// The cursor's look on its square.
void draw_cursor(Program& program);
// A number of the status line, written over the old one at the given text column.
void draw_status_value(Program& program, float column, float value);

// The text columns of the values that the game rewrites.
inline constexpr float areas_left_column = 21;
inline constexpr float mines_left_column = 39;
inline constexpr float time_column = 51;

}  // namespace sapperon
