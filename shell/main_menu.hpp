#pragma once
#include "shell/program.hpp"

namespace sapperon {

// The entry the player took.
enum class MenuChoice { start_game, options, highscores, end_game };

// Clears the board and the screen and draws the title banner; the list entry follows.
void main_menu_full_entry(Program& program);
// Lays the next board out, draws the entries and runs the menu until an entry is
// taken.  END GAME has already led the display back to the text mode.
MenuChoice main_menu_list_entry(Program& program);

}  // namespace sapperon
