#pragma once
#include "shell/program.hpp"
#include "shell/screen.hpp"

namespace sapperon {

// Sets up and draws a new board, then plays it; returns the screen the game ends in.
Screen start_new_game(Program& program);

}  // namespace sapperon
