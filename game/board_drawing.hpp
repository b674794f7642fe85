#pragma once
// The game screen: the board's squares on their 20-pixel grid, the cursor and the
// status line on the bottom text row.  Grid rows and columns may end in .5: the
// board lies in the middle of a grid of 30 x 21 squares.
#include <cstdint>
#include <string_view>

#include "game/board_rules.hpp"
#include "game/settings.hpp"
#include "platform/framebuffer.hpp"

namespace sapperon {

inline constexpr std::int16_t cell_size = 20;  // the side of a board square, in pixels

// Where the board lies on the screen: the grid row and column of the square
// left of and above cell 1.
float row_offset(const Board& board);
float column_offset(const Board& board);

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
void draw_square(Framebuffer& screen, float g, float k, SquareLook look);
// The bevel frame of cell n's square.
void draw_cell_square(Framebuffer& screen, const Board& board, int n, SquareLook look);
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
// A number of the status line, written over the old one at the given text column.
void draw_status_value(Framebuffer& screen, float column, float value);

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
