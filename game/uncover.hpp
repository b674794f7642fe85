#pragma once
#include "shell/program.hpp"
#include "shell/screen.hpp"

namespace sapperon {

struct Uncovering {
    enum Outcome {
        refused,  // a flagged or already uncovered cell: nothing happened
        safe,     // the cell (and maybe the empty area around it) was opened
        lost,     // a mine: the lost game has run its course
    } outcome;
    Screen next = Screen::main_menu_full;  // where a lost game goes on
};

// Opens the cell under the cursor.
Uncovering uncover_cell(Program& program);
// Opens the neighbours of every uncovered empty cell, sweeping the board a fixed
// number of times.
void flood_open(Program& program);
// Opens cell m, whose square is at grid row g, grid column k.
void open_neighbour(Program& program, int m, float g, float k);

}  // namespace sapperon
