#pragma once
// The way into the game for the backends: they know the platform and nothing
// of the state the game keeps.
#include "shell/screen.hpp"

namespace sapperon {

class Platform;
struct Program;

// Runs the game on a platform from start-up to its end.
void run_program(Platform& platform);

// Runs screens from the given one until one of them ends the program, reporting
// the failures that abandon them.
void run_screens(Program& program, Screen first);

// Runs one screen and returns the one that comes next.
Screen run_screen(Program& program, Screen screen);

}  // namespace sapperon
