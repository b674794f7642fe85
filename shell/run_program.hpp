#pragma once
#include "platform/platform.hpp"
#include "shell/program.hpp"
#include "shell/screen.hpp"

namespace sapperon {

// Runs the game on a platform from start-up to its end.
void run_program(Platform& platform);
// The same on a program built by the caller, which can look at it meanwhile.
void run_program(Program& program);

// Runs one screen and returns the one that comes next.
Screen run_screen(Program& program, Screen screen);

}  // namespace sapperon
