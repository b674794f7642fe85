// Any bytes as a replay, given to every reader of replays: the strict one of
// `sapperon --replay` and `sapperon-headless --gif`, the browser's reader of the
// game's own replays, and the script driver's parser.  None may crash or take
// more than a replay may hold; what both replay readers take they read alike; a
// replay either takes is filmed within the film's bounds; and whatever the file
// says reaches a terminal without a control byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/framebuffer.hpp"
#include "platform/os/outside_text.hpp"
#include "platform/replay/memory_files.hpp"
#include "platform/replay/replay_film.hpp"
#include "shell/run_program.hpp"

namespace {

using namespace sapperon;
using namespace sapperon::headless;
using namespace sapperon::replay;

// Flushes before abort, since abort does not promise to write out buffered streams. The abort is
// what makes the fuzzer keep the input as a crash.
[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "replay: %s\n", what);
    std::fflush(stderr);
    std::abort();
}
// Unlike assert, this still tests in builds that define NDEBUG.
void check(bool holds, const char* what) {
    if (!holds) broken(what);
}

// What a reader may give: a rules line first if any, one mines line next (none
// in a modern game), one valid clock line, and no more keys and waiting than a
// replay may hold.
void check_lines(const std::vector<ReplayLine>& lines) {
    // This must come first: front() on an empty vector is undefined.
    check(!lines.empty() && lines.size() <= max_replay_lines, "no lines, or more than a replay holds");
    const bool ruled = lines.front().kind == ReplayLine::Kind::rules;
    const std::size_t mines_at = ruled ? 1 : 0;
    // With a rules line mines_at is 1, so a replay of that one line stops here, before lines[1] is
    // read past the end.
    check(mines_at < lines.size(), "only a rules line");
    // A rules line with value 1 lets the mines line be absent. The line at mines_at may then be of
    // another kind, and a mines line further down fails in the loop.
    check(lines[mines_at].kind == ReplayLine::Kind::mines || (ruled && lines.front().value == 1),
          "the mines line is not first");
    int clocks = 0;
    std::int64_t keys = 0;
    std::int64_t waited = 0;
    int number = 0;
    for (const ReplayLine& line : lines) {
        // Numbers start above 0 and rise strictly, so a repeated number fails too; gaps pass.
        check(line.number > number, "the line numbers do not go up");
        number = line.number;
        switch (line.kind) {
            // Compares addresses, not contents, so a second rules line equal to the first is still
            // caught. The loop must therefore go by reference.
            case ReplayLine::Kind::rules: check(&line == &lines.front(), "a rules line after the first"); break;
            case ReplayLine::Kind::mines: {
                check(&line == &lines[mines_at], "a second mines line");
                std::vector<bool> seen(max_cell_number + 1);
                for (const int cell : line.cells) {
                    // The range is tested before the cell is used as an index. The vector has one
                    // entry more than max_cell_number, so cells count from 1 and entry 0 stays
                    // unused.
                    check(cell >= 1 && cell <= max_cell_number && !seen[static_cast<std::size_t>(cell)],
                          "a mine cell out of range or named twice");
                    seen[static_cast<std::size_t>(cell)] = true;
                }
                break;
            }
            case ReplayLine::Kind::clock: {
                ++clocks;
                const ClockLine& c = line.clock;
                check(valid_date(c.year, c.month, c.day) && c.hour >= 0 && c.hour <= 23 && c.minute >= 0 &&
                          c.minute <= 59 && c.second >= 0 && c.second <= 59,
                      "no such moment");
                break;
            }
            case ReplayLine::Kind::wait:
                check(line.value >= 0, "a negative wait");
                // The 64-bit total is held against the limit after the loop, so many short waits
                // count like one long one.
                waited += line.value;
                break;
            case ReplayLine::Kind::key:
                check(line.value >= 0 && !line.key.empty(), "a key line without a key or with a negative count");
                // The value is a repeat count: key lines with 3 and 4 add 7 to the total. A count
                // of 0 passes.
                keys += line.value;
                break;
        }
    }
    check(clocks == 1, "not one clock line");
    check(keys <= max_replay_keys, "more keys than a replay holds");
    check(waited <= max_replay_wait, "more waiting than a replay holds");
}

void check_film(const Film& film) {
    check(!film.frames.empty(), "a film without frames");
    const FilmFrame& first = film.frames.front();
    // Later frames may cover just a part of the screen, so the first has to fill all of it.
    check(first.time == 0 && first.x == 0 && first.y == 0 && first.width == Framebuffer::width &&
              first.height == Framebuffer::height,
          "the first frame is not the whole screen at time 0");
    std::int64_t time = 0;
    std::size_t bytes = 0;
    for (const FilmFrame& frame : film.frames) {
        // Two frames may share a time; only a step back fails.
        check(frame.time >= time, "the frames go back in time");
        time = frame.time;
        check(frame.x >= 0 && frame.y >= 0 && frame.width > 0 && frame.height > 0 &&
                  frame.x + frame.width <= Framebuffer::width && frame.y + frame.height <= Framebuffer::height,
              "a frame outside the screen");
        // The sides are known to be positive here. A negative one would turn into a huge number in
        // the cast.
        check(frame.pixels.size() == static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height),
              "a frame's pixels do not fill it");
        bytes += frame.pixels.size();
    }
    check(bytes <= max_film_bytes, "a film larger than a film may be");
    check(film.end_time >= time, "the film ends before its last frame");
}

// The cast to unsigned char matters: where char is signed, bytes from 0x80 up would compare as
// negative and fail. Tabs and line breaks count as control bytes here.
void check_escaped(std::string_view text) {
    for (const char c : escaped(text)) {
        const auto byte = static_cast<unsigned char>(c);
        check(byte >= 0x20 && byte != 0x7F, "a control byte left unescaped");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A view of the raw bytes, not a copy; its length comes from size, so zero bytes inside do not
    // end it.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedScript script = parse_script(text);
    check(!script.error || script.error->line > 0, "an error without its line");

    const auto strict = read_replay(text, "f");
    // Null when the strict reader refused the text. The steps below use it as the sign that the
    // replay was taken.
    const auto* lines = std::get_if<std::vector<ReplayLine>>(&strict);
    if (const auto* errors = std::get_if<ReplayErrors>(&strict)) {
        check(errors->messages.size() == 1, "not one message for a wrong replay");
        check_escaped(errors->messages.front());
    } else {
        check_lines(*lines);
    }
    const auto own = read_own_replay(text);
    if (own) {
        check_lines(*own);
        // Compared only when both readers took the text. One taking what the other refuses is no
        // failure.
        if (lines) check(*own == *lines, "the two readers read a replay differently");
    }

    if (lines) {
        const auto filmed = film_replay(text, "f", run_program);
        // A replay that reads well may still give something other than a film, and that passes.
        if (const auto* film = std::get_if<Film>(&filmed)) check_film(*film);
    } else if (own) {
        // Reached only when the strict reader refused what the game's own reader took. The film is
        // checked only if no message was left in errors.
        MemoryFiles files;
        ReplayErrors errors;
        const Film film = film_own_replay(text, "f", run_program, files, errors);
        if (errors.messages.empty()) check_film(film);
    }
    // The cut at 4096 bytes bounds the work on long inputs; substr takes what there is when the
    // text is shorter.
    check_escaped(text.substr(0, 4096));
    return 0;
}
