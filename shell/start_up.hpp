#pragma once
#include "shell/error_report.hpp"
#include "shell/program.hpp"
#include "shell/screen.hpp"

namespace sapperon {

// Start values, seeding, the title screen and the disk check, then the main menu.
Screen start_up(Program& program);

// The end of the start-up, after the disk check or a reported disk failure: the
// OK lines, the pause and the switch to graphics.  Returns the main menu.
Screen finish_start_up(Program& program);

}  // namespace sapperon
