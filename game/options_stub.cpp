// Stand-in for the options screen until it is written.
#include "game/options_screen.hpp"

namespace sapperon {

Screen run_options_screen(Program&) { return Screen::main_menu_list; }

}  // namespace sapperon
