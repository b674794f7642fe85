#pragma once
#include "shell/program.hpp"

namespace sapperon {

// Start values, seeding, the title screen and the disk check, then the main menu.
void start_up(Program& program);

// The end of the start-up, after the disk check or a reported disk failure: the
// OK lines, the pause and the switch to graphics.
void finish_start_up(Program& program);

}  // namespace sapperon
