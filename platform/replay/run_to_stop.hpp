#pragma once
// A program run on the headless platform until it ends or is stopped, with the
// exceptions that end it caught in this one small place: the browser's film
// builds nothing else to catch them.
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace sapperon::replay {

// Runs `program` on `platform`: true when it returned, false when it was stopped
// (ProgramStopped) or failed.  A stop with a message, a Failure or another
// exception adds a message about it to `messages`, "NAME: what".
bool run_to_stop(void (*program)(Platform&), Platform& platform, const std::string& name,
                 std::vector<std::string>& messages);

}  // namespace sapperon::replay
