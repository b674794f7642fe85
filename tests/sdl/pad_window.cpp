// The desktop game in its real window, with a pad: SDL's virtual joystick, whose
// buttons the window test presses through standard input, one line each:
//   plug              the pad is plugged in
//   press BUTTON      the button goes down and, a tenth of a second later, up
//                     (a, b, x, y, start, back, up, down, left, right)
// The game's files are in the folder given as the only argument.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/os/posix_files.hpp"
#include "platform/sdl/sdl_platform.hpp"
#include "shell/run_program.hpp"
#include "tests/sdl/virtual_pad.hpp"

namespace {

using sapperon::sdl::VirtualPad;

const std::map<std::string, SDL_GameControllerButton> buttons = {
    {"a", SDL_CONTROLLER_BUTTON_A},
    {"b", SDL_CONTROLLER_BUTTON_B},
    {"x", SDL_CONTROLLER_BUTTON_X},
    {"y", SDL_CONTROLLER_BUTTON_Y},
    {"start", SDL_CONTROLLER_BUTTON_START},
    {"back", SDL_CONTROLLER_BUTTON_BACK},
    {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

// Takes the lines of standard input until it ends.  The pad lives as long as the
// program: SDL's joystick calls lock its joysticks, so they may come from here
// while the game reads the pad.
void take_commands(std::unique_ptr<VirtualPad>& pad) {
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "plug") {
            pad = std::make_unique<VirtualPad>();
        } else if (line.starts_with("press ") && pad && buttons.contains(line.substr(6))) {
            const SDL_GameControllerButton button = buttons.at(line.substr(6));
            pad->button(button, true);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            pad->button(button, false);
        } else {
            std::fprintf(stderr, "pad_window: cannot do '%s'\n", line.c_str());
        }
        std::fprintf(stdout, "done %s\n", line.c_str());
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pad_window FOLDER\n");
        return 2;
    }
    sapperon::PosixFileSystem files(argv[1]);
    std::unique_ptr<VirtualPad> pad;
    int status = 0;
    {
        sapperon::sdl::SdlPlatform platform(files, sapperon::CommandLine{}, argv[1]);
        std::thread commands(take_commands, std::ref(pad));
        commands.detach();
        try {
            sapperon::run_program(platform);
        } catch (const sapperon::WindowClosed&) {
            status = 1;
        }
    }
    std::quick_exit(status);  // the thread reading standard input is not waited for
}
