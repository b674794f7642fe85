// Stand-ins for the game's screens until they are written.
#include "game/new_game.hpp"
#include "game/options_screen.hpp"

namespace sapperon {

Screen run_options_screen(Program&) { return Screen::main_menu_list; }
Screen start_new_game(Program&) { return Screen::main_menu_full; }

}  // namespace sapperon
