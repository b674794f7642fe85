// Stand-ins for the shell's screens until they are written.
#include "shell/main_menu.hpp"
#include "shell/start_up.hpp"

namespace sapperon {

Screen start_up(Program&) { return Screen::end; }
Screen error_report(Program&) { return Screen::end; }
Screen main_menu_full_entry(Program&) { return Screen::end; }
Screen main_menu_list_entry(Program&) { return Screen::end; }

}  // namespace sapperon
