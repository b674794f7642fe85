/*
 * Calls the program and turns the way it ends into a bool and at most one message; an exception of
 * a type not caught here passes on to the caller.
 */
#include "platform/replay/run_to_stop.hpp"

#include <exception>

#include "platform/failure.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/headless/joined.hpp"

namespace sapperon::replay {

using headless::joined;
using headless::ProgramStopped;

bool run_to_stop(void (*program)(Platform&), Platform& platform, const std::string& name,
                 std::vector<std::string>& messages) {
    try {
        program(platform);
        return true;
    } catch (const ProgramStopped& stopped) {
        // Exit status 0 adds no message but still gives false; other statuses add the stop's own
        // message, without `name` put before it.
        if (stopped.exit_status != 0) messages.push_back(stopped.message);
    } catch (const Failure& failure) {
        messages.push_back(joined({name, ": the program stopped with failure ", std::to_string(failure.number)}));
    } catch (const std::exception& error) {
        messages.push_back(joined({name, ": the program stopped with an error: ", error.what()}));
    }
    return false;
}

}  // namespace sapperon::replay
