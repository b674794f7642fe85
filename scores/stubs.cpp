// Stand-ins for the highscore screens until they are written.
#include "scores/highscore_file.hpp"
#include "scores/highscore_tables.hpp"
#include "scores/new_highscore.hpp"

namespace sapperon {

void open_highscore_file(Program&) {}
void prepare_highscore_file(Program&) {}
Screen show_highscore_tables(Program&) { return Screen::main_menu_full; }
Screen enter_new_highscore(Program&) { return Screen::main_menu_full; }

}  // namespace sapperon
