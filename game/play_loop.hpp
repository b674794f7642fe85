#pragma once
#include "shell/program.hpp"
#include "shell/screen.hpp"

namespace sapperon {

// The game in progress: keys, cursor, marks and the clock, until the game is
// abandoned, lost or won; returns the screen that comes next.
Screen play_loop(Program& program);
// Shows the elapsed time whenever the clock has reached a new second.
void clock_step(Program& program);

}  // namespace sapperon
