#pragma once
// The game screen: the board's squares on their 20-pixel grid, the cursor and the
// status line on the bottom text row.  Grid rows and columns may end in .5: the
// board lies in the middle of a grid of 30 x 21 squares.
#include <cstdint>
#include <string_view>

#include "game/board_rules.hpp"
#include "game/settings.hpp"
#include "gfx/looks.hpp"
#include "platform/framebuffer.hpp"
#include "platform/platform.hpp"

namespace sapperon {

inline constexpr std::int16_t cell_size = 20;  // the side of a board square, in pixels

// Where the board lies on the screen: the grid row and column of the square
// left of and above cell 1.
float row_offset(const Board& board);
float column_offset(const Board& board);

// The board's squares as a grid that can be tapped, the cursor on its cell, a long
// press marking.
TapGrid board_tap_grid(const Board& board);

// The looks of a board square; colour::none leaves that part alone.
inline constexpr BevelLook frame_look{colour::dark_grey, colour::light_grey, colour::black};
inline constexpr BevelLook covered_look = raised_grey;
// A covered cell's edges and an uncovered cell's, the inside untouched.
inline constexpr BevelLook raised_edges{colour::none, raised_grey.light, raised_grey.dark};
inline constexpr BevelLook flat_edges{colour::none, colour::light_grey, colour::light_grey};
inline constexpr BevelLook cursor_look{colour::none, colour::yellow, colour::yellow};
// A light grey inside, the edges untouched.
inline constexpr BevelLook plain_face{colour::light_grey, colour::none, colour::none};
inline constexpr BevelLook exploded_look = raised_red;

// The bevel frame of the square at grid row g, grid column k.
void draw_square(Framebuffer& screen, float g, float k, BevelLook look);
// The bevel frame of cell n's square.
void draw_cell_square(Framebuffer& screen, const Board& board, int n, BevelLook look);
// The glyph of cell n.
void draw_glyph(Framebuffer& screen, const Board& board, int n, std::string_view key);

// The steps with which a new game draws its screen.
void clear_game_screen(Framebuffer& screen);
void draw_board_frame(Framebuffer& screen, const Board& board);
void draw_covered_board(Framebuffer& screen, const Board& board);
void draw_status_line(Framebuffer& screen, const Board& board, Level level);

// The cursor's look on its square.
void draw_cursor(Framebuffer& screen, const Board& board);
// The cursor has left the cell: it gets its own edges back, its inside stays.
void draw_square_left(Framebuffer& screen, const Board& board, CellPosition cell);
// A pause: the board's squares hidden under one black area with PAUSED on it.
void draw_paused(Framebuffer& screen, const Board& board);
// Every square as the board holds it, then the cursor: the board back after a pause.
void draw_whole_board(Framebuffer& screen, const Board& board);
// A number of the status line, written over the old one at the given text column.
void draw_status_value(Framebuffer& screen, float column, int value);

// What an uncovering opened: the mine on its red face, or the numbers and empty
// faces of the safe cells, then the new AREAS LEFT.
void draw_opening(Framebuffer& screen, const Board& board, const Opening& opening);
// The new mark of the cursor's cell, then the new MINES LEFT.
void draw_mark(Framebuffer& screen, const Board& board, std::int16_t mark);

// The text columns of the values that the game rewrites.
inline constexpr float areas_left_column = 21;
inline constexpr float mines_left_column = 39;
inline constexpr float time_column = 51;

}  // namespace sapperon
