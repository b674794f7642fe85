#pragma once
#include "shell/program.hpp"
#include "shell/screen.hpp"

namespace sapperon {

Screen run_options_screen(Program& program);

}  // namespace sapperon
