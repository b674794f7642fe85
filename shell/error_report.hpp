#pragma once
#include <string>

#include "shell/program.hpp"

namespace sapperon {

// The failure handler: the title screen drawn again in text mode with the report
// of the recorded failure.  A failure of the disk leads on to the main menu without
// highscores; any other failure ends the program after a key.
enum class ReportEnd { main_menu, program_end };
ReportEnd error_report(Program& program);

// The failure handler takes one failure per run.  A later one ends the program at
// once with this message, on the text screen and on the error stream.
std::string second_failure_message(int number);
void end_after_second_failure(Program& program, int number);

}  // namespace sapperon
