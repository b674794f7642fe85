#pragma once
#include "platform/platform.hpp"
#include "shell/program.hpp"
#include "shell/screen.hpp"

namespace sapperon {

// Runs the game on a platform from start-up to its end.
void run_program(Platform& platform);

// Runs one screen and returns the one that comes next.
Screen run_screen(Program& program, Screen screen);

}  // namespace sapperon
