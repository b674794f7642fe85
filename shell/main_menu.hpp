#pragma once
#include "shell/program.hpp"
#include "shell/screen.hpp"

namespace sapperon {

Screen main_menu_full_entry(Program& program);
Screen main_menu_list_entry(Program& program);

}  // namespace sapperon
