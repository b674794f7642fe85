#pragma once
// Runs a program on the headless platform under the control of a script: at every
// waiting point of the program the driver takes the script's next lines, runs the
// inspection and set-up lines at once and hands the program the next key, text or
// wait.  The exit statuses: 0 when the script ran to its end, 1 when a check failed
// or the program ended while lines that need it remained, 2 for a malformed
// script (nothing runs) or mines that do not fit the game.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_platform.hpp"
#include "platform/headless/script.hpp"

namespace sapperon::headless {

using ProgramFunction = std::function<void(Platform&)>;

// Asked as the program starts and at every poll of it: the number of a signal
// that asks the run to stop, or 0.  A stop ends the run at that poll, with every file
// change before it finished, as a used-up script does; the exit status is then
// 128 + the signal's number.
using StopRequest = std::function<int()>;

class ScriptDriver {
public:
    // `name` starts every message on `errors`; files live in `directory` (empty:
    // the current directory), snapshots included.
    ScriptDriver(std::vector<ScriptLine> lines, std::string name, std::ostream& output, std::ostream& errors,
                 std::string directory = {});

    // Runs the program to its end or until the script is used up; the exit status.
    int run(const ProgramFunction& program);

    void stop_on_request(StopRequest request);

    HeadlessPlatform& platform() { return platform_; }

private:
    void at_waiting_point(WaitingPoint where);
    // Runs a line that does not need the program.
    void run_at_once(const ScriptLine& line);
    // Hands the program a key, a text or a wait.
    void continue_program(const ScriptLine& line);
    void print(const std::string& text);
    // A message on standard error, escaped.
    void report(const std::string& message);
    [[noreturn]] void stop(int exit_status, const ScriptLine& line, const std::string& message);
    std::string where(const ScriptLine& line) const;

    std::vector<ScriptLine> lines_;
    std::size_t next_ = 0;
    std::string name_;
    std::ostream& output_;
    std::ostream& errors_;
    std::string directory_;
    HeadlessPlatform platform_;
    bool ended_ = false;
};

// The longest script read: far more than any test needs, little enough to hold.
inline constexpr std::size_t max_script_bytes = 4 << 20;

// Parses and runs a script; a malformed one is reported on `errors` line by line
// and gives 2 without running anything.
int run_script(std::string_view text, const std::string& name, const ProgramFunction& program, std::ostream& output,
               std::ostream& errors, const std::string& directory = {}, const StopRequest& stop = {});

// The same for a script file.
int run_script_file(const std::string& path, const ProgramFunction& program, std::ostream& output, std::ostream& errors,
                    const StopRequest& stop = {});

}  // namespace sapperon::headless
