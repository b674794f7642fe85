#pragma once
#include <optional>

#include "shell/program.hpp"
#include "shell/screen.hpp"

namespace sapperon {

// When no safe cell is left covered: the won game's sequence and the screen it
// leads to; otherwise nothing and the game goes on.
std::optional<Screen> check_for_win(Program& program);
// Flags every mine, shows no mines left and waits for a key.
Screen win_game(Program& program);
// Crosses out the wrong flags and waits for a key.
Screen lose_game(Program& program);

}  // namespace sapperon
