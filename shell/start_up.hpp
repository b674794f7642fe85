#pragma once
#include "shell/program.hpp"
#include "shell/screen.hpp"

namespace sapperon {

// Start values, seeding, the title screen and the disk check.
Screen start_up(Program& program);
// The title screen drawn again with the report of the recorded failure.
Screen error_report(Program& program);

}  // namespace sapperon
