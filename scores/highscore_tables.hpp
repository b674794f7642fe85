#pragma once
#include "shell/program.hpp"
#include "shell/screen.hpp"

namespace sapperon {

Screen show_highscore_tables(Program& program);

}  // namespace sapperon
