#pragma once
#include "shell/program.hpp"
#include "shell/screen.hpp"

namespace sapperon {

Screen enter_new_highscore(Program& program);

}  // namespace sapperon
