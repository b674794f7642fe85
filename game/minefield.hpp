#pragma once
// The board of the game in progress.  Cell n = (row - 1) * W + column, from 1;
// entry 0 and the entries above W*H carry no meaning.
#include <array>
#include <cstdint>

namespace sapperon {

struct Program;

inline constexpr int minefield_entries = 651;
inline constexpr std::int16_t mine = 9;  // content of a mined cell
inline constexpr std::int16_t no_mark = 0, flag = 1, question_mark = 2;

struct Minefield {
    std::array<std::int16_t, minefield_entries> content{};    // 0-8 mined neighbours, 9 a mine
    std::array<std::int16_t, minefield_entries> uncovered{};  // 0 covered, 1 uncovered
    std::array<std::int16_t, minefield_entries> mark{};       // 0 none, 1 flag, 2 question mark
};

// Entries 1 to 650 of the three arrays to 0; entry 0 is left alone.
void clear_minefield(Minefield& field);
// row_offset, column_offset and areas_left from the settings in force.
void update_board_layout(Program& program);
// Scatters the settings' mines over the board (content 9).
void place_mines(Program& program);
// Every safe cell learns how many of its neighbours hold a mine.
void count_neighbours(Program& program);

}  // namespace sapperon
