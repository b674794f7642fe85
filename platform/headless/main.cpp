// sapperon-headless SCRIPT: the whole game on the headless platform, driven by a
// script; files live in the current directory.
//
// sapperon-headless --gif OUT.gif [--scale 2] FILE.replay: the animated GIF of a
// replay, made without a display (and without touching any file but OUT.gif).
//
// sapperon-headless --help, --version: what it takes, and its version.  (A
// script of either name is run as ./--help.)
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#ifdef SAPPERON_GIFS
#include "platform/os/outside_text.hpp"
#include "platform/replay/gif_writer.hpp"
#include "platform/replay/replay_film.hpp"
#endif
#include "platform/headless/script_driver.hpp"
#ifndef _WIN32
#include "platform/os/posix_process.hpp"
#endif
#include "shell/run_program.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

namespace {

const char* const usage =
    "Usage: sapperon-headless SCRIPT\n"
    "       sapperon-headless --gif OUT.gif [--scale 2] FILE.replay\n";

const char* const help =
    "Runs the whole game on a virtual screen, keyboard and clock, driven by the\n"
    "script SCRIPT, with its files in the current folder, and prints what the\n"
    "script asks about.  Exit status 0 when the script ran to its end, 1 when the\n"
    "game ended before lines that need it (or expect-end found it running), 2 for\n"
    "a malformed script.\n"
    "\n"
    "  --gif OUT.gif  write the animated GIF of the replay FILE.replay (a script\n"
    "                 saved by Ctrl+F6), 640x480, or 1280x960 with --scale 2\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n";

// --help and --version; 1 when standard output cannot take it.
int show(const std::string& text) {
    std::cout << text << std::flush;
    if (std::cout) return 0;
    std::cerr << "sapperon-headless: cannot write to standard output\n";
    return 1;
}

void run_program(sapperon::Platform& platform) { sapperon::run_program(platform); }

#ifdef SAPPERON_GIFS
int write_gif(const std::string& out, int scale, const std::string& replay_path) {
    using sapperon::escaped;
    const auto replay = sapperon::read_outside_text(replay_path, sapperon::replay::max_replay_bytes, "replay");
    if (!replay.problem.empty()) {
        std::cerr << escaped(replay.problem) << '\n';
        return 2;
    }
    auto filmed = sapperon::replay::film_replay(replay.text, replay_path, run_program);
    if (const auto* errors = std::get_if<sapperon::replay::ReplayErrors>(&filmed)) {
        for (const auto& message : errors->messages) std::cerr << escaped(message) << '\n';
        return 2;
    }
    const auto gif = sapperon::encode_gif(std::get<sapperon::Film>(filmed), scale);
    const std::string part = out + ".part";
    std::ofstream output(part, std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
    output.close();
    if (gif.empty() || !output || std::rename(part.c_str(), out.c_str()) != 0) {
        std::remove(part.c_str());
        std::cerr << escaped(out) << ": cannot write the GIF\n";
        return 1;
    }
    return 0;
}
#else
int write_gif(const std::string&, int, const std::string&) {
    std::cerr << "sapperon-headless: this build makes no GIFs\n";
    return 2;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
    sapperon::prepare_process();
#endif
#ifdef _WIN32
    // The same bytes on every system: lines end in a line feed alone.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    if (argc == 2 && std::string_view(argv[1]) == "--help") return show(std::string(usage) + "\n" + help);
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        return show(std::string("sapperon-headless ") + SAPPERON_VERSION + "\n");
    }
    if (argc == 2) {
        sapperon::headless::StopRequest stop;
#ifndef _WIN32
        // SIGTERM, SIGINT and SIGHUP end the run at the program's next poll, the
        // highscore file as the last finished change left it.  They are caught from
        // the program's start on: until the script is read (it may come through a
        // pipe) they stop the driver as they usually do.
        stop = [caught = false]() mutable {
            if (!caught) sapperon::catch_stop_signals();
            caught = true;
            return sapperon::stop_signal();
        };
#endif
        return sapperon::headless::run_script_file(argv[1], run_program, std::cout, std::cerr, stop);
    }
    if (argc == 4 && std::string_view(argv[1]) == "--gif") return write_gif(argv[2], 1, argv[3]);
    if (argc == 6 && std::string_view(argv[1]) == "--gif" && std::string_view(argv[3]) == "--scale" &&
        (std::string_view(argv[4]) == "1" || std::string_view(argv[4]) == "2")) {
        return write_gif(argv[2], argv[4][0] - '0', argv[5]);
    }
    std::cerr << usage << "(sapperon-headless --help says more)\n";
    return 2;
}
