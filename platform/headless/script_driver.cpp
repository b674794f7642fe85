/*
 * Runs a program on the headless platform while a parsed script feeds it input and inspects its
 * screens. `run` calls the program once, and the script then advances from inside that call: at a
 * waiting point the platform calls back into the driver, which works through lines until one gives
 * the program something to do. The loops before, during and after the program share the position
 * next_, so no line runs twice. To end early the driver throws ProgramStopped through the
 * program's own frames, and `run` turns it into an exit status. The functions at the end check and
 * parse the text before they build a driver.
 */
#include "platform/headless/script_driver.hpp"

#include <exception>
#include <ostream>

#include "platform/cp437.hpp"
#include "platform/failure.hpp"
#include "platform/headless/overloaded.hpp"
#include "platform/headless/screen_reading.hpp"
#include "platform/os/outside_text.hpp"
#include "platform/pc/png_file.hpp"
#include "platform/pc/render.hpp"

namespace sapperon::headless {

namespace {

// Counts every mode but text as graphics, so a newly added mode would be one too.
bool in_graphics(VideoMode mode) { return mode != VideoMode::text; }

}  // namespace

// `directory` is copied first and then moved into the platform. This relies on directory_ being
// declared before platform_, as members are initialized in the order of declaration.
ScriptDriver::ScriptDriver(std::vector<ScriptLine> lines, std::string name, std::ostream& output, std::ostream& errors,
                           std::string directory)
    : lines_(std::move(lines)),
      name_(std::move(name)),
      output_(output),
      errors_(errors),
      directory_(directory),
      platform_(std::move(directory)) {
    // The callback keeps `this`, so the driver must stay at its address while the platform can
    // call it.
    platform_.on_waiting_point = [this](WaitingPoint where) { at_waiting_point(where); };
}

std::string ScriptDriver::where(const ScriptLine& line) const { return name_ + ":" + std::to_string(line.number); }

void ScriptDriver::print(const std::string& text) {
    // Flushing every line brings a write failure to light at the line that caused it, and the
    // check below then ends the run with 1.
    output_ << text << '\n' << std::flush;
    if (!output_) throw ProgramStopped{1, name_ + ": cannot write the output"};
}

void ScriptDriver::stop(int exit_status, const ScriptLine& line, const std::string& message) {
    const auto first = line.text.find_first_not_of(" \t");
    // Gives a message such as "name:12: the program has ended (key Up)", with the line's leading
    // blanks removed.
    throw ProgramStopped{exit_status, where(line) + ": " + message + " (" + line.text.substr(first) + ")"};
}

int ScriptDriver::run(const ProgramFunction& program) {
    try {
        // The set-up lines at the top take effect before the program starts.
        while (next_ < lines_.size() && is_set_up(lines_[next_].command)) run_at_once(lines_[next_++]);
        // This inner block turns the program's own failures into status 1. ProgramStopped must not
        // derive from Failure or std::exception, or these handlers would take the driver's own
        // stop for an error of the program.
        try {
            // Polls once by hand, so that a stop already requested takes effect before the program
            // starts. The hook is empty unless stop_on_request was called.
            if (platform_.on_every_poll) platform_.on_every_poll();
            program(platform_);
        } catch (const Failure& failure) {
            report(name_ + ": the program stopped with failure " + std::to_string(failure.number) + " (" +
                   failure.what() + ")");
            return 1;
        } catch (const std::exception& error) {
            report(name_ + ": the program stopped with an error: " + error.what());
            return 1;
        }
        // Must be set before the remaining lines run, because `expect-end` tests it.
        ended_ = true;
        while (next_ < lines_.size()) {
            const ScriptLine& line = lines_[next_++];
            if (needs_program(line.command)) stop(1, line, "the program has ended");
            run_at_once(line);
        }
    } catch (const ProgramStopped& stopped) {
        // The message is empty when the script was used up at a waiting point, which is a normal
        // end with status 0.
        if (!stopped.message.empty()) report(stopped.message);
        return stopped.exit_status;
    }
    output_ << std::flush;
    if (!output_) {
        report(name_ + ": cannot write the output");
        return 1;
    }
    return 0;
}

void ScriptDriver::report(const std::string& message) { errors_ << escaped(message) << '\n'; }

void ScriptDriver::stop_on_request(StopRequest request) {
    // Takes the place of any hook set earlier. It has to be installed before `run` to be asked at
    // the program's start.
    platform_.on_every_poll = [this, request = std::move(request)] {
        if (const int signal = request()) {
            // Signal 2, for example, gives exit status 130.
            throw ProgramStopped{128 + signal, name_ + ": stopped by signal " + std::to_string(signal)};
        }
    };
}

void ScriptDriver::at_waiting_point(WaitingPoint where) {
    (void)where;
    while (next_ < lines_.size()) {
        // next_ moves on before the line is handled, so the next waiting point continues with the
        // line after it.
        const ScriptLine& line = lines_[next_++];
        if (needs_program(line.command)) {
            continue_program(line);
            return;
        }
        run_at_once(line);
    }
    throw ProgramStopped{0, {}};  // the script is used up while the program waits
}

void ScriptDriver::continue_program(const ScriptLine& line) {
    // A pause ends first; then the line takes its effect.
    platform_.end_pause();
    // The exact overloads win over the generic one, which is there because visit must accept every
    // type of the variant. A command without its own branch would be dropped silently, and the
    // program would go on without input.
    std::visit(Overloaded{
                   [&](const KeyLine& key) { platform_.queue_key(key.key, key.count); },
                   [&](const TypeLine& type) { platform_.queue_typed(type.codes); },
                   [&](const WaitLine& wait) { platform_.start_wait(wait.microseconds); },
                   [](const auto&) {},
               },
               line.command);
}

void ScriptDriver::run_at_once(const ScriptLine& line) {
    std::visit(
        Overloaded{
            [&](const ClockLine& c) { platform_.clock().set(c.year, c.month, c.day, c.hour, c.minute, c.second); },
            [&](const MinesLine& mines) { platform_.fix_mines(mines.cells, where(line)); },
            [&](const RulesLine& rules) { platform_.set_rule_set(rules.rules); },
            [&](const FailLine& fail) { platform_.faulty_files().fail_next(fail.operation, fail.number); },
            [&](const SnapLine& snap) {
                IndexedImage image;
                if (platform_.mode() == VideoMode::text) {
                    image = render_text_screen(platform_.text(), TextRenderOptions{});
                } else {
                    image = render_graphics_screen(platform_.graphics());
                    if (platform_.mode() == VideoMode::graphics_350) {
                        // Keeps the top 350 rows. Height and pixel count must change together: at
                        // a width of 640 the vector is cut to 224000 entries.
                        image.height = 350;
                        image.pixels.resize(static_cast<std::size_t>(image.width) * 350);
                    }
                }
                // The condition groups as (no directory or absolute path), and only other names go
                // under directory_. front() is valid because the parser takes the file name from a
                // word, which is not empty.
                const std::string path =
                    directory_.empty() || snap.file.front() == '/' ? snap.file : directory_ + "/" + snap.file;
                if (!write_png(path, image)) stop(1, line, "cannot write " + path);
            },
            [&](const TextLine& text) {
                // The same line reads whichever screen the current mode shows. Both readers return
                // code page 437 codes, so the result is converted to UTF-8 before printing.
                const std::string codes =
                    in_graphics(platform_.mode())
                        ? read_graphics_screen(platform_.graphics(), text.row, text.column, text.length)
                        : read_text_screen(platform_.text(), text.row, text.column, text.length);
                print(cp437_to_utf8(codes));
            },
            [&](const PixelLine& pixel) {
                // A wrong mode prints this text in place of the value and the run goes on, unlike
                // a snapshot that cannot be written, which stops it.
                if (!in_graphics(platform_.mode())) return print("error: wrong mode");
                print(std::to_string(platform_.graphics().at(pixel.x, pixel.y)));
            },
            [&](const CellLine& cell) {
                if (in_graphics(platform_.mode())) return print("error: wrong mode");
                const TextCellContent& content = platform_.text().cell(cell.row, cell.column);
                // Prints code, foreground, background and blink in this order: a steady "A" in
                // colour 7 on 0 reads "65 7 0 0".
                print(std::to_string(content.code) + " " + std::to_string(content.foreground()) + " " +
                      std::to_string(content.background()) + " " + (content.blink() ? "1" : "0"));
            },
            [&](const ModeLine&) { print(in_graphics(platform_.mode()) ? "graphics" : "text"); },
            [&](const BeepsLine&) { print(std::to_string(platform_.beeps())); },
            [&](const SaidLine&) { print(platform_.take_said()); },
            [&](const ExpectEndLine&) {
                // Passes only in the loop after the program has returned. Reached at a waiting
                // point, the line ends the run with status 1.
                if (!ended_) stop(1, line, "the program has not ended");
            },
            [](const auto&) {},
        },
        line.command);
}

int run_script(std::string_view text, const std::string& name, const ProgramFunction& program, std::ostream& output,
               std::ostream& errors, const std::string& directory, const StopRequest& stop) {
    // An empty problem means the text may be parsed; otherwise the run ends here with 2.
    if (const std::string problem = outside_text_problem(text, max_script_bytes, "script", name); !problem.empty()) {
        errors << escaped(problem) << '\n';
        return 2;
    }
    ParsedScript script = parse_script(text);
    // The lines before the error are in script.lines at this point, but they are dropped and none
    // of them runs.
    if (script.error) {
        errors << escaped(name + ":" + std::to_string(script.error->line) + ": " + script.error->message) << '\n';
        return 2;
    }
    ScriptDriver driver(std::move(script.lines), name, output, errors, directory);
    // A StopRequest left at its default is an empty function and tests false, so no poll hook is
    // installed.
    if (stop) driver.stop_on_request(stop);
    return driver.run(program);
}

int run_script_file(const std::string& path, const ProgramFunction& program, std::ostream& output, std::ostream& errors,
                    const StopRequest& stop) {
    const OutsideText script = read_outside_text(path, max_script_bytes, "script");
    if (!script.problem.empty()) {
        errors << escaped(script.problem) << '\n';
        return 2;
    }
    // The path becomes the name that starts the messages. The empty directory means that files go
    // to the current directory, not to the one that holds the script.
    return run_script(script.text, path, program, output, errors, {}, stop);
}

}  // namespace sapperon::headless
