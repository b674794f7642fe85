// Stand-in for the new game screen until it is written.
#include "game/new_game.hpp"

namespace sapperon {

Screen start_new_game(Program&) { return Screen::main_menu_full; }

}  // namespace sapperon
